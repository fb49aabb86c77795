#pragma once
#include <QList>
#include <QString>

// The settings file with the rules of a Windows profile file: section and key names compare
// without regard to case, values are text, the first of two equal keys wins, a missing key
// gives the caller's default. Every write goes to the file at once. The file is written as
// UTF-8 (keeping a byte order mark it had); a file that is not valid UTF-8 (written by an older
// desktop) is read as CP949. A file that was not read cleanly (neither, or unreadable) is never
// written: a guess saved back would damage it for good. Before its first rewrite the file is
// kept as it was beside it (".bak"); a new file is readable by its owner only, and a file that holds
// a password is written readable by no other account (a group it is opened to for writing keeps it).
class IniFile {
public:
    explicit IniFile(QString path);

    const QString& path() const { return m_path; }
    void reload();
    // Why the file was not read cleanly, for the user; empty when it was (or does not exist).
    const QString& readProblem() const { return m_readProblem; }

    QString readString(const QString& section, const QString& key, const QString& def) const;
    int readInteger(const QString& section, const QString& key, int def) const;
    bool hasKey(const QString& section, const QString& key) const;
    QStringList sectionNames() const;

    // Throws AppError when the file cannot be written or was not read cleanly.
    void writeString(const QString& section, const QString& key, const QString& value);

    // The database's or the share's password is in the file.
    bool holdsPassword() const;
    // Narrows the file as a write would when it holds a password; true when it holds one and is
    // now closed to others.
    bool closeToOthers() const;

private:
    struct Entry {
        QString key;     // empty for a line that is no key (comment, blank)
        QString value;   // or the raw line
    };
    struct Section {
        QString name;
        QList<Entry> entries;
    };

    const Section* findSection(const QString& name) const;
    void save() const;

    QString m_path;
    QString m_readProblem;
    bool m_byteOrderMark = false;
    QList<Entry> m_head;     // lines before the first section
    QList<Section> m_sections;
};
