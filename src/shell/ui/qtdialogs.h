/*
 * Implements the Dialogs interface with Qt widgets; each method, defined in qtdialogs.cpp, opens a
 * modal box over whichever window is active and returns once that box closes.
 */
#pragma once
#include "shell/dialogs.h"

// The dialogs the program shows: Qt's message boxes and pickers, the login dialog.
class QtDialogs : public Dialogs {
public:
    void message(const QString& text) override;
    void information(const QString& text, const QString& caption) override;
    bool question(const QString& text, const QString& caption) override;
    void error(const QString& text) override;
    // The id passed in prefills the dialog; both arguments change only when it is accepted, and
    // false is returned otherwise.
    bool login(QString& id, QString& password) override;
    QString openFile(const QString& caption, const QString& folder, const QString& filter) override;
    QString openPicture(const QString& caption, const QString& folder, const QString& filter) override;
    QString saveFile(const QString& caption, const QString& suggested, const QString& filter) override;
    QString folder(const QString& caption, const QString& start) override;
};
