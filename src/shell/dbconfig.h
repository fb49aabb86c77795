#pragma once
#include <QString>

class IniFile;

// Where the metadata lives: the [database] section of zovizez.ini.
// The user name and password default to the values the office's server was set up with;
// the password is never logged or shown.
struct DbConfig {
    enum class Engine { Sqlite, Postgresql };

    Engine engine = Engine::Sqlite;
    QString file;          // sqlite: the database file (relative to AppDir unless absolute)
    QString host;          // postgresql
    int port = 5432;
    QString name;
    QString user;
    QString password;

    // Throws AppError naming the allowed engines when the engine is none of them.
    static DbConfig fromIni(const IniFile& ini, const QString& appDir);
    // Writes everything but the password; a database file inside appDir is written relative to it.
    void writeTo(IniFile& ini, const QString& appDir = QString()) const;

    static QString engineName(Engine e);
};
