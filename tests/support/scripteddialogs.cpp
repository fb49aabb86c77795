#include "scripteddialogs.h"

ScriptedDialogs* ScriptedDialogs::install()
{
    auto* d = new ScriptedDialogs;
    Dialogs::install(d);
    return d;
}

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
    const std::optional<LoginAnswer> a = logins.isEmpty() ? std::nullopt : logins.takeFirst();
    if (!a)
        return false;
    id = a->id;
    password = a->password;
    return true;
}

QString ScriptedDialogs::nextPath(const QString& kind, const QString& caption)
{
    shown.append({kind, caption, QString()});
    return pickedPaths.isEmpty() ? QString() : pickedPaths.takeFirst();
}

QString ScriptedDialogs::openFile(const QString& caption, const QString&, const QString&)
{
    return nextPath("openFile", caption);
}

QString ScriptedDialogs::saveFile(const QString& caption, const QString&, const QString&)
{
    return nextPath("saveFile", caption);
}

QString ScriptedDialogs::folder(const QString& caption, const QString&)
{
    return nextPath("folder", caption);
}
