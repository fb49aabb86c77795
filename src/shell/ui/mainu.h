#pragma once
#include "shell/mainstate.h"

#include <QMainWindow>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;

// The main window: holds the login and connection state for the whole run and opens the
// other windows one at a time.
class Tmain : public QMainWindow {
    Q_OBJECT
public:
    // Construction connects to the database and asks for the login (FormCreate).
    explicit Tmain(QWidget* parent = nullptr);
    ~Tmain() override;

    static Tmain* instance();

    MainState& state() { return m_state; }
    const MainState& state() const { return m_state; }

    // Runs at every activation: ends the program after a failed connection or login,
    // otherwise closes the four shared queries.
    void FormActivate();
    void about1Click();
    void N25Click();
    void N7Click();
    void suiImageButton1Click();
    void userbtnClick();

    // Opens the window of a dispatch handler ("N2Click") when its guard and the user's role allow;
    // returns it, or null when nothing opened.
    QWidget* openChild(const QString& handler);
    QAction* entry(const QString& objectName) const;
    bool registrationDropDownVisible() const { return m_registrationButton->isVisible(); }

    QPlainTextEdit* todaymemo() const { return m_todaymemo; }

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void FormCloseQuery();
    void FormClose();
    void FormShow();
    void LoadSettingsAndConnect();
    void FillStatusMemo();
    void buildWindow();
    QAction* addEntry(QMenu* menu, const QString& name, const QString& caption, const QString& handler);
    void bindHandler(QAction* action, const QString& handler);
    void runHandler(const QString& handler);

    MainState m_state;
    QPlainTextEdit* m_todaymemo = nullptr;
    QPushButton* m_userbtn = nullptr;
    QLabel* m_ingicon = nullptr;
    QAction* m_registrationButton = nullptr;
    QAction* m_registrationTrailer = nullptr;
    bool m_ending = false;
    bool m_firstShowDone = false;
};
