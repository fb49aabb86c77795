#pragma once
#include "shell/session.h"

#include <QMainWindow>

#include <memory>

class QAction;
class ShareMount;
class Tmodule;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;

// The main window: holds the login and connection state for the whole run and opens the
// other windows one at a time.
class Tmain : public QMainWindow {
    Q_OBJECT
public:
    // Construction connects the data module to the database and asks for the login
    // (FormCreate). The share layer defaults to the system's; tests hand in a stand-in. Tmain
    // owns it.
    explicit Tmain(Tmodule& module, ShareMount* share = nullptr, QWidget* parent = nullptr);
    ~Tmain() override;

    static Tmain* instance();

    MainState& state() { return m_state; }
    const MainState& state() const { return m_state; }
    // What the windows this one opens are handed.
    const Session& session() const { return m_session; }
    Tmodule& module() const { return m_module; }

    // Runs at every activation: ends the program after a failed connection or login,
    // otherwise closes the four shared queries.
    void FormActivate();
    void about1Click();
    void N25Click();
    void N7Click();
    void suiImageButton1Click();
    void userbtnClick();

    // Re-reads the settings, puts the share back if needed, recomputes the folder flags and the
    // status panel: run when the settings or users window closes with its close button.
    void LoadSettingsAndConnect();
    ShareMount& shareMount() { return *m_share; }

    // Opens the window of a dispatch handler ("N2Click") when its guard and the user's role allow;
    // returns it, or null when nothing opened.
    QWidget* openChild(const QString& handler);
    QAction* entry(const QString& objectName) const;
    bool registrationDropDownVisible() const { return m_registrationButton->isVisible(); }

    QPlainTextEdit* todaymemo() const { return m_todaymemo; }

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void FormCloseQuery();
    void FormClose();
    void FormShow();
    void FillStatusMemo();
    void showStatusPanel(const struct StatusPanel& panel);
    void RecoverInterruptedOperations();
    void buildWindow();
    void buildMenus();
    void buildToolBar();
    void buildCentre();
    QAction* addEntry(QMenu* menu, const QString& name, const QString& caption, const QString& handler);
    void bindHandler(QAction* action, const QString& handler);
    void runHandler(const QString& handler);

    Tmodule& m_module;
    MainState m_state;
    Session m_session;   // what every window this one opens is handed
    std::unique_ptr<ShareMount> m_share;
    QPlainTextEdit* m_todaymemo = nullptr;
    class TGradRoundBtn* m_userbtn = nullptr;
    QLabel* m_ingicon = nullptr;
    QAction* m_registrationButton = nullptr;
    QAction* m_registrationTrailer = nullptr;
    bool m_ending = false;
    bool m_configRefused = false;   // the settings name no database the program can open
    bool m_firstShowDone = false;
};
