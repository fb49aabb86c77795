#pragma once
#include "shell/dialogs.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <optional>

// The tests' stand-in for every dialog: answers from scripts given beforehand and records
// each box it was asked to show, with its exact text.
class ScriptedDialogs : public Dialogs {
public:
    struct Shown {
        QString kind;      // "message", "information", "question", "error", "login", "openFile", ...
        QString caption;
        QString text;
    };
    struct LoginAnswer {
        QString id;
        QString password;
    };

    // Installs a fresh stand-in and returns it (owned by the Dialogs slot).
    static ScriptedDialogs* install();

    QList<Shown> shown;
    QList<bool> answers;                             // questions, in order; none left: No
    QList<std::optional<LoginAnswer>> logins;        // nullopt: Cancel
    QStringList pickedPaths;                         // file and folder pickers; none left: cancelled
    QString offeredLoginId;                          // the id the login dialog was opened with
    // The program's real file and folder dialogs instead of pickedPaths (still recorded), for the
    // tests that drive the dialog itself (see filedialogdriving.h).
    bool realPickers = false;

    QStringList texts(const QString& kind = QString()) const;

    void message(const QString& text) override;
    void information(const QString& text, const QString& caption) override;
    bool question(const QString& text, const QString& caption) override;
    void error(const QString& text) override;
    bool login(QString& id, QString& password) override;
    QString openFile(const QString& caption, const QString& folder, const QString& filter) override;
    QString openPicture(const QString& caption, const QString& folder, const QString& filter) override;
    QString saveFile(const QString& caption, const QString& suggested, const QString& filter) override;
    QString folder(const QString& caption, const QString& start) override;

private:
    QString nextPath(const QString& kind, const QString& caption, const std::function<QString()>& real);
};
