/*
 * Reads the [database] section of an IniFile into a DbConfig and writes it back. On reading, the
 * sqlite file becomes an absolute path; on writing, it becomes relative to the program folder when
 * it lies inside it. fromIni fills every field and uses a default for each missing key. writeTo
 * writes only the chosen engine's keys and never the password.
 */
#include "shell/dbconfig.h"

#include "platform/dberror.h"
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
    // A misspelt engine must not quietly open (and create) an empty database of the other kind.
    const QString engine = ini.readString(kSection, "engine", "sqlite").trimmed().toLower();
    // The value is trimmed and lowercased before this check, so " PostgreSQL " is accepted.
    if (engine != engineName(Engine::Sqlite) && engine != engineName(Engine::Postgresql))
        throw AppError(QString("설정 파일의 데이터베이스 종류(engine=%1)를 알 수 없습니다. "
                               "sqlite 또는 postgresql 중 하나로 적으십시오.\n%2")
                           .arg(engine, ini.path()));
    c.engine = engine == engineName(Engine::Postgresql) ? Engine::Postgresql : Engine::Sqlite;

    QString file = ini.readString(kSection, "file", kDefaultFile);
    file.replace('\\', '/');
    // A relative path is resolved against appDir: with appDir "/opt/app", the default becomes
    // "/opt/app/data/nuridoc.db".
    c.file = QDir::isAbsolutePath(file) ? QDir::cleanPath(file) : QDir::cleanPath(appDir + '/' + file);

    c.host = ini.readString(kSection, "host", "localhost");
    bool ok = false;
    const int port = ini.readString(kSection, "port", "5432").toInt(&ok);
    // A port that does not read as a number falls back to 5432 rather than 0.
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
        // Outside appDir the relative path starts with "..", so the absolute path is written
        // instead: "/srv/x.db" against "/opt/app" would give "../srv/x.db".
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
    // Any value other than Postgresql is named sqlite.
    return e == Engine::Postgresql ? "postgresql" : "sqlite";
}
