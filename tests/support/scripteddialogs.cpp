/*
 * Implements the scripted Dialogs: every call first appends a Shown record of its kind, caption
 * and text to the shared shown list, then takes its answer from the front of the matching queue
 * (answers, logins or pickedPaths). Tests must fill those queues before the code under test asks,
 * because an empty queue always gives the refusing answer: No, Cancel or an empty path. All file
 * and folder pickers go through nextPath, which calls the real Qt dialog instead when realPickers
 * is set.
 */
#include "scripteddialogs.h"

#include "shell/ui/qtdialogs.h"

ScriptedDialogs* ScriptedDialogs::install()
{
    auto* d = new ScriptedDialogs;
    Dialogs::install(d);
    return d;
}

// An empty kind returns every recorded text in order; after a message and then a question,
// texts("question") holds only the question's text.
QStringList ScriptedDialogs::texts(const QString& kind) const
{
    QStringList out;
    for (const Shown& s : shown)
        if (kind.isEmpty() || s.kind == kind)
            out << s.text;
    return out;
}

void ScriptedDialogs::message(const QString& text)
{
    shown.append({"message", QString(), text});
}

void ScriptedDialogs::information(const QString& text, const QString& caption)
{
    shown.append({"information", caption, text});
}

bool ScriptedDialogs::question(const QString& text, const QString& caption)
{
    shown.append({"question", caption, text});
    return answers.isEmpty() ? false : answers.takeFirst();
}

void ScriptedDialogs::error(const QString& text)
{
    shown.append({"error", QString(), text});
}

bool ScriptedDialogs::login(QString& id, QString& password)
{
    shown.append({"login", "사용자 로그인", id});
    offeredLoginId = id;
    // A scripted nullopt and an empty queue both mean Cancel, and then id and password are left
    // exactly as the caller passed them.
    const std::optional<LoginAnswer> a = logins.isEmpty() ? std::nullopt : logins.takeFirst();
    if (!a)
        return false;
    id = a->id;
    password = a->password;
    return true;
}

QString ScriptedDialogs::nextPath(const QString& kind, const QString& caption, const std::function<QString()>& real)
{
    shown.append({kind, caption, QString()});
    if (realPickers)
        return real();
    return pickedPaths.isEmpty() ? QString() : pickedPaths.takeFirst();
}

QString ScriptedDialogs::openFile(const QString& caption, const QString& folder, const QString& filter)
{
    // The lambda captures the arguments by reference and is called only inside nextPath, while
    // those arguments are still alive.
    return nextPath("openFile", caption, [&] { return QtDialogs().openFile(caption, folder, filter); });
}

QString ScriptedDialogs::openPicture(const QString& caption, const QString& folder, const QString& filter)
{
    return nextPath("openPicture", caption, [&] { return QtDialogs().openPicture(caption, folder, filter); });
}

QString ScriptedDialogs::saveFile(const QString& caption, const QString& suggested, const QString& filter)
{
    return nextPath("saveFile", caption, [&] { return QtDialogs().saveFile(caption, suggested, filter); });
}

QString ScriptedDialogs::folder(const QString& caption, const QString& start)
{
    return nextPath("folder", caption, [&] { return QtDialogs().folder(caption, start); });
}
