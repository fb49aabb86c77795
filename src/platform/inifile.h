#pragma once
#include <QList>
#include <QString>

// The settings file with the rules of a Windows profile file: section and key names compare
// without regard to case, values are text, the first of two equal keys wins, a missing key
// gives the caller's default. Every write goes to the file at once. The file is written as
// UTF-8; a file that is not valid UTF-8 (written by an older desktop) is read as CP949.
class IniFile {
public:
    explicit IniFile(QString path);

    const QString& path() const { return m_path; }
    void reload();

    QString readString(const QString& section, const QString& key, const QString& def) const;
    int readInteger(const QString& section, const QString& key, int def) const;
    bool hasKey(const QString& section, const QString& key) const;
    QStringList sectionNames() const;

    // Throws AppError when the file cannot be written.
    void writeString(const QString& section, const QString& key, const QString& value);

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
    QList<Entry> m_head;     // lines before the first section
    QList<Section> m_sections;
};
