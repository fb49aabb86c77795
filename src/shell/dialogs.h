#pragma once
#include <QString>
#include <QStringList>

// Every message box, question and picker of the system goes through this interface: the
// program shows Qt's dialogs, the tests install a scripted stand-in that answers and records.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // A plain message with an OK button (title: the application title).
    virtual void message(const QString& text) = 0;
    // An information box with a caption.
    virtual void information(const QString& text, const QString& caption) = 0;
    // The yes/no question asked before every change; true for Yes.
    virtual bool question(const QString& text, const QString& caption) = 0;
    // The standard error box that ends a handler that failed.
    virtual void error(const QString& text) = 0;

    // The login dialog: fills id and password and returns true for OK, false for Cancel.
    virtual bool login(QString& id, QString& password) = 0;

    // Pickers; an empty result means the user cancelled. Filters may be given in the older
    // "Name|*.a;*.b" form; a start folder that does not exist opens the user's home.
    virtual QString openFile(const QString& caption, const QString& folder, const QString& filter) = 0;
    // The open dialog that shows the picture of the selected file beside the list.
    virtual QString openPicture(const QString& caption, const QString& folder, const QString& filter) = 0;
    virtual QString saveFile(const QString& caption, const QString& suggested, const QString& filter) = 0;
    virtual QString folder(const QString& caption, const QString& start) = 0;

    // The open dialog a kind's `view` setting chooses: with the picture preview when it is set.
    QString openScan(bool preview, const QString& caption, const QString& folder, const QString& filter)
    {
        return preview ? openPicture(caption, folder, filter) : openFile(caption, folder, filter);
    }

    // The active implementation; install() takes ownership and replaces the previous one.
    static Dialogs& current();
    static void install(Dialogs* dialogs);
};
