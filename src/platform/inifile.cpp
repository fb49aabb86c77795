#include "platform/inifile.h"

#include "platform/dberror.h"
#include "platform/textcodec.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

QString unquote(QString v)
{
    v = v.trimmed();
    if (v.size() >= 2 && ((v.front() == '"' && v.back() == '"') || (v.front() == '\'' && v.back() == '\'')))
        v = v.mid(1, v.size() - 2);
    return v;
}

QString cannotSave(const QString& path)
{
    return QString("설정 파일을 저장할 수 없습니다: %1").arg(path);
}

// Creates the file empty, readable by its owner only: it holds the database password.
bool createPrivate(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno == EEXIST;
    ::close(fd);
    return true;
}

// The file as it stood before this program first rewrote it; an existing backup is never replaced.
bool keepBackup(const QString& path)
{
    const QString backup = path + ".bak";
    if (QFileInfo::exists(backup) || !QFileInfo::exists(path))
        return true;
    QFile original(path);
    if (!original.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = original.readAll();
    if (!createPrivate(backup))
        return false;
    QFile out(backup);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.flush();
}

// A file that holds a password is readable by no other account: "others" lose every right and the
// group keeps its rights only where the file was opened to it for writing (a folder several
// clerks share through a group).
QFileDevice::Permissions withoutStrangers(QFileDevice::Permissions p)
{
    p &= ~(QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
    if (!(p & QFileDevice::WriteGroup))
        p &= ~(QFileDevice::ReadGroup | QFileDevice::ExeGroup);
    return p;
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
    m_readProblem.clear();
    m_byteOrderMark = false;
    QFile f(m_path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (f.exists())
            m_readProblem = QString("설정 파일을 읽을 수 없습니다. 설정은 저장되지 않습니다: %1").arg(m_path);
        return;
    }
    const DecodedText decoded = decodeText(f.readAll());
    if (!decoded.clean())
        m_readProblem = QString("설정 파일의 글자를 읽을 수 없습니다 (UTF-8도 CP949도 아닙니다). "
                                "설정은 저장되지 않습니다: %1").arg(m_path);
    m_byteOrderMark = decoded.byteOrderMark;
    const QString& text = decoded.text;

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
    if (!m_readProblem.isEmpty())
        throw AppError(m_readProblem);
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

bool IniFile::holdsPassword() const
{
    static const QStringList names = {"password", "loginpass", "builtin_pass"};
    for (const Section& s : m_sections)
        for (const Entry& e : s.entries)
            if (!e.key.isEmpty() && names.contains(e.key, Qt::CaseInsensitive) && !unquote(e.value).isEmpty())
                return true;
    return false;
}

bool IniFile::closeToOthers() const
{
    if (!holdsPassword())
        return false;
    QFile f(m_path);
    const QFileDevice::Permissions now = f.permissions();
    return now == withoutStrangers(now) || f.setPermissions(withoutStrangers(now));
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
    QByteArray bytes = out.toUtf8();
    if (m_byteOrderMark)
        bytes.prepend("\xEF\xBB\xBF");
    // The replacement takes over the permissions of the file it replaces, so a new one is made
    // private first.
    if (!keepBackup(m_path) || !createPrivate(m_path))
        throw AppError(cannotSave(m_path));
    QSaveFile f(m_path);
    // The replacement is narrowed before anything is written into it, so the password is never
    // in a file others can read, not even for a moment.
    if (!f.open(QIODevice::WriteOnly) || (holdsPassword() && !f.setPermissions(withoutStrangers(f.permissions())))
        || f.write(bytes) < 0 || !f.commit())
        throw AppError(cannotSave(m_path));
}
