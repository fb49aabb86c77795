#pragma once
#include "shell/mainstate.h"
#include "shell/ui/childwindow.h"

#include <QMap>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
struct RunSettings;

// The settings window: every setting of zovizez.ini on eleven pages. Nothing is saved until
// the "적용" button beside a setting is pressed, and each such button writes only its own keys.
class Tconfig : public ChildWindow {
    Q_OBJECT
public:
    explicit Tconfig(const WindowContext& context);
    ~Tconfig() override;

    // The control or button of a component name ("cardsave", "suiButton6"), for the tests.
    template <class T>
    T* part(const QString& name) const { return findChild<T*>(name); }

    void suiButton7Click();    // 닫기: settings back into the running program, then close
    void suiButton41Click();   // the share's mount point
    void suiButton42Click();   // the share's server folder

private:
    void FormCreate();
    QWidget* buildGeneralPage();
    QWidget* buildPrintPage();
    QWidget* buildSystemPage();
    QWidget* buildKindPage(DocKind kind, const QString& caption, const QString& save, const QString& saveBrowse,
                           const QString& saveApply, const QString& re, const QString& reBrowse,
                           const QString& reApply);

    QPushButton* applyButton(const QString& name, std::function<void()> write);
    QLineEdit* folderEdit(const QString& name, const QString& browse, QWidget* page, class QGridLayout* grid,
                          int row, const QString& caption);
    QCheckBox* check(const QString& name, const QString& caption);
    void releaseShare();

    // The settings file, kept open while the window edits it.
    std::unique_ptr<RunSettings> m_run;
    QTabWidget* m_pages = nullptr;
    QComboBox* m_scale = nullptr;
    QMap<DocKind, QLineEdit*> m_saveEdits;
    QMap<DocKind, QLineEdit*> m_reEdits;
};
