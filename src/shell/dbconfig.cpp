#include "shell/dbconfig.h"

#include "platform/inifile.h"

#include <QDir>

namespace {
const char* const kSection = "database";
const char* const kDefaultUser = "jmxlnq";
const char* const kDefaultPassword = "9371";
const char* const kDefaultFile = "data/nuridoc.db";
}

DbConfig DbConfig::fromIni(const IniFile& ini, const QString& appDir)
{
    DbConfig c;
    const QString engine = ini.readString(kSection, "engine", "sqlite").trimmed().toLower();
    c.engine = engine == "postgresql" ? Engine::Postgresql : Engine::Sqlite;

    QString file = ini.readString(kSection, "file", kDefaultFile);
    file.replace('\\', '/');
    c.file = QDir::isAbsolutePath(file) ? QDir::cleanPath(file) : QDir::cleanPath(appDir + '/' + file);

    c.host = ini.readString(kSection, "host", "localhost");
    bool ok = false;
    const int port = ini.readString(kSection, "port", "5432").toInt(&ok);
    c.port = ok ? port : 5432;
    c.name = ini.readString(kSection, "name", "raze");
    c.user = ini.readString(kSection, "user", kDefaultUser);
    c.password = ini.readString(kSection, "password", kDefaultPassword);
    return c;
}

void DbConfig::writeTo(IniFile& ini, const QString& appDir) const
{
    ini.writeString(kSection, "engine", engineName(engine));
    if (engine == Engine::Sqlite) {
        const QString relative = appDir.isEmpty() ? file : QDir(appDir).relativeFilePath(file);
        ini.writeString(kSection, "file", relative.startsWith("..") ? file : relative);
    } else {
        ini.writeString(kSection, "host", host);
        ini.writeString(kSection, "port", QString::number(port));
        ini.writeString(kSection, "name", name);
        ini.writeString(kSection, "user", user);
    }
}

QString DbConfig::engineName(Engine e)
{
    return e == Engine::Postgresql ? "postgresql" : "sqlite";
}
