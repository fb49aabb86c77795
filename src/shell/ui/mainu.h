#pragma once
#include "shell/mainstate.h"

#include <QMainWindow>

class QPlainTextEdit;
class QAction;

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

    QPlainTextEdit* todaymemo() const { return m_todaymemo; }

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void FormCloseQuery();
    void FormClose();
    void LoadSettingsAndConnect();
    void buildWindow();

    MainState m_state;
    QPlainTextEdit* m_todaymemo = nullptr;
    bool m_ending = false;
    bool m_firstShowDone = false;
};
