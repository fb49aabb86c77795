#include "platform/inifile.h"

#include "platform/dberror.h"
#include "platform/textcodec.h"

#include <QFile>
#include <QSaveFile>

namespace {

QString unquote(QString v)
{
    v = v.trimmed();
    if (v.size() >= 2 && ((v.front() == '"' && v.back() == '"') || (v.front() == '\'' && v.back() == '\'')))
        v = v.mid(1, v.size() - 2);
    return v;
}

} // namespace

IniFile::IniFile(QString path) : m_path(std::move(path))
{
    reload();
}

void IniFile::reload()
{
    m_head.clear();
    m_sections.clear();
    QFile f(m_path);
    if (!f.open(QIODevice::ReadOnly))
        return;
    QString text = decodeLegacyText(f.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);

    for (const QString& raw : text.split('\n')) {
        QString line = raw;
        if (line.endsWith('\r'))
            line.chop(1);
        const QString t = line.trimmed();
        if (t.startsWith('[') && t.contains(']')) {
            m_sections.append({t.mid(1, t.indexOf(']') - 1).trimmed(), {}});
            continue;
        }
        QList<Entry>& into = m_sections.isEmpty() ? m_head : m_sections.last().entries;
        const int eq = line.indexOf('=');
        if (t.isEmpty() || t.startsWith(';') || eq < 0)
            into.append({QString(), line});
        else
            into.append({line.left(eq).trimmed(), line.mid(eq + 1)});
    }
    // A trailing newline leaves one empty pseudo-line; drop it so saves do not grow the file.
    QList<Entry>& last = m_sections.isEmpty() ? m_head : m_sections.last().entries;
    if (!last.isEmpty() && last.last().key.isEmpty() && last.last().value.isEmpty())
        last.removeLast();
}

const IniFile::Section* IniFile::findSection(const QString& name) const
{
    for (const Section& s : m_sections)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

bool IniFile::hasKey(const QString& section, const QString& key) const
{
    const Section* s = findSection(section);
    if (!s)
        return false;
    for (const Entry& e : s->entries)
        if (!e.key.isEmpty() && e.key.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const
{
    const Section* s = findSection(section);
    if (!s)
        return def;
    for (const Entry& e : s->entries)
        if (!e.key.isEmpty() && e.key.compare(key, Qt::CaseInsensitive) == 0)
            return unquote(e.value);
    return def;
}

int IniFile::readInteger(const QString& section, const QString& key, int def) const
{
    bool ok = false;
    const int v = readString(section, key, QString()).toInt(&ok);
    return ok ? v : def;
}

QStringList IniFile::sectionNames() const
{
    QStringList names;
    for (const Section& s : m_sections)
        names << s.name;
    return names;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    Section* target = nullptr;
    for (Section& s : m_sections)
        if (s.name.compare(section, Qt::CaseInsensitive) == 0) {
            target = &s;
            break;
        }
    if (!target) {
        m_sections.append({section, {}});
        target = &m_sections.last();
    }
    bool done = false;
    for (Entry& e : target->entries)
        if (!e.key.isEmpty() && e.key.compare(key, Qt::CaseInsensitive) == 0) {
            e.value = value;
            done = true;
            break;
        }
    if (!done) {
        // New keys go after the section's last key, before any trailing blank lines.
        int at = target->entries.size();
        while (at > 0 && target->entries[at - 1].key.isEmpty() && target->entries[at - 1].value.trimmed().isEmpty())
            --at;
        target->entries.insert(at, {key, value});
    }
    save();
}

void IniFile::save() const
{
    QString out;
    auto put = [&out](const QList<Entry>& entries) {
        for (const Entry& e : entries)
            out += (e.key.isEmpty() ? e.value : e.key + '=' + e.value) + "\n";
    };
    put(m_head);
    for (const Section& s : m_sections) {
        out += '[' + s.name + "]\n";
        put(s.entries);
    }
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly) || f.write(out.toUtf8()) < 0 || !f.commit())
        throw AppError(QString("설정 파일을 저장할 수 없습니다: %1").arg(m_path));
}
