/*
 * Keeps the one active Dialogs implementation in a function-local slot that starts with a console
 * fallback. install swaps the object in that slot, and current hands out whichever one is there.
 */
#include "shell/dialogs.h"

#include <memory>

namespace {

// Until a window layer installs its dialogs, a core-only program (the setup tool) answers on
// standard error and declines every question.
class ConsoleDialogs : public Dialogs {
public:
    void message(const QString& text) override { qWarning("%s", qPrintable(text)); }
    void information(const QString& text, const QString&) override { qWarning("%s", qPrintable(text)); }
    bool question(const QString& text, const QString&) override
    {
        qWarning("%s", qPrintable(text));
        // Every question is answered No.
        return false;
    }
    void error(const QString& text) override { qWarning("%s", qPrintable(text)); }
    // Login counts as cancelled, and every picker returns an empty path, which callers read as a
    // cancel.
    bool login(QString&, QString&) override { return false; }
    QString openFile(const QString&, const QString&, const QString&) override { return {}; }
    QString openPicture(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&) override { return {}; }
    QString folder(const QString&, const QString&) override { return {}; }
};

std::unique_ptr<Dialogs>& slot()
{
    static std::unique_ptr<Dialogs> d = std::make_unique<ConsoleDialogs>();
    return d;
}

} // namespace

Dialogs& Dialogs::current()
{
    return *slot();
}

void Dialogs::install(Dialogs* dialogs)
{
    // The previous implementation is deleted here, so a reference taken from current() before
    // install no longer refers to a live object.
    slot().reset(dialogs);
}
