/*
 * Reads and writes every settings key through one IniFile, turning the stored text into the flags,
 * numbers and folders that readers test, while share passwords go through a separate credentials
 * file. Readers go through text, flag and number; setters go through write and writeFlag. None of
 * them keeps state, so each call sees whatever the IniFile holds at that moment. startingEntries
 * lists the values a new office starts from, and fillMissingKeys writes only the ones that are
 * absent.
 */
#include "shell/settings.h"

#include "platform/dberror.h"
#include "platform/inifile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <climits>

namespace {

const QString kPublic = QStringLiteral("public");
const QString kViewer = QStringLiteral("viewer");
const QString kPrint = QStringLiteral("print");
const QString kShare = QStringLiteral("share");
// A login id equal to this value makes shareAccount use the built-in user and its secret password
// instead of sharePassword.
const QString kBuiltInLoginId = QStringLiteral("ik3h");
const QString kOn = QStringLiteral("1");
const QString kOff = QStringLiteral("0");
// Scale indexes run from 0 to kZoomItems - 1, so a stored "16" is out of range and falls back to
// the reader's default.
constexpr int kZoomItems = 16;

QString onOff(bool on)
{
    // Flags are always stored as "1" or "0", although flag accepts any text other than "0" as on.
    return on ? kOn : kOff;
}

// The credentials file is created private before anything is written into it, so the password
// is never readable by others, not even for a moment.
void preparePrivateFile(const QString& path)
{
    const QFileInfo info(path);
    const QString dir = info.absolutePath();
    // Owner-only permissions are set only on a folder created here; a folder that already exists
    // keeps its permissions.
    if (!QDir(dir).exists()) {
        if (!QDir().mkpath(dir))
            throw AppError(QString("폴더를 만들 수 없습니다: %1").arg(dir));
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const auto privateMode = QFile::ReadOwner | QFile::WriteOwner;
    // NewOnly together with the permission argument creates the file already private, so no moment
    // passes in which it has wider permissions.
    if (!info.exists()) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, privateMode))
            throw AppError(QString("설정 파일을 저장할 수 없습니다: %1").arg(path));
    }
    // An existing file is narrowed to owner read and write on every save, in case it was created
    // or changed elsewhere with wider permissions.
    if (!QFile::setPermissions(path, privateMode))
        throw AppError(QString("설정 파일을 저장할 수 없습니다: %1").arg(path));
}

} // namespace

Settings::Settings(IniFile& ini, QString credentialsPath)
    : m_ini(ini),
      m_appDir(QFileInfo(ini.path()).absolutePath() + '/'),
      m_credentialsPath(std::move(credentialsPath))
{
}

QString Settings::defaultCredentialsPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + "/share-credentials";
}

QString Settings::defaultFolder()
{
    return QString();
}

QString Settings::sectionOf(DocKind kind)
{
    // The array is indexed by the enum's value, so its order must follow the order of DocKind.
    static const char* const names[kDocKindCount] = {"card", "idn", "hz", "ck", "mz", "wd", "pd", "orgwd"};
    return QString::fromLatin1(names[static_cast<int>(kind)]);
}

QString Settings::text(const QString& section, const QString& key, const QString& def) const
{
    return m_ini.readString(section, key, def);
}

bool Settings::flag(const QString& section, const QString& key, const QString& def) const
{
    // Any text other than exactly "0" counts as on, including an empty value and "2".
    return text(section, key, def) != kOff;
}

int Settings::number(const QString& section, const QString& key, int def, int lo, int hi) const
{
    bool ok = false;
    // Surrounding spaces are trimmed before parsing: " 7 " gives 7. Both "abc" (parse fails) and
    // "16" for a range of 0..15 return def.
    const int v = text(section, key, QString::number(def)).trimmed().toInt(&ok);
    return ok && v >= lo && v <= hi ? v : def;
}

void Settings::write(const QString& section, const QString& key, const QString& value)
{
    m_ini.writeString(section, key, value);
}

void Settings::writeFlag(const QString& section, const QString& key, bool on)
{
    write(section, key, onOff(on));
}

QString Settings::secret(const QString& key, const QString& def) const
{
    // Each call opens a fresh IniFile on the credentials path, so no value read earlier is kept
    // between calls.
    return IniFile(m_credentialsPath).readString(kShare, key, def);
}

void Settings::setSecret(const QString& key, const QString& value)
{
    // The file is made private before the first write, and this happens on every save.
    preparePrivateFile(m_credentialsPath);
    IniFile(m_credentialsPath).writeString(kShare, key, value);
}

// [public]

QString Settings::systemId() const { return text(kPublic, "systemid", "User"); }
void Settings::setSystemId(const QString& id) { write(kPublic, "systemid", id); }
QString Settings::serverDir() const { return text(kPublic, "server_dir", "0.0.0.0"); }
void Settings::setServerDir(const QString& share) { write(kPublic, "server_dir", share); }
QString Settings::netDrive() const { return text(kPublic, "net_drive", "?:"); }
void Settings::setNetDrive(const QString& mountPoint) { write(kPublic, "net_drive", mountPoint); }
QString Settings::shareLoginId() const { return text(kPublic, "loginid", kBuiltInLoginId); }
void Settings::setShareLoginId(const QString& user) { write(kPublic, "loginid", user); }
QString Settings::sharePassword() const { return secret("loginpass", "****"); }
void Settings::setSharePassword(const QString& password) { setSecret("loginpass", password); }
QString Settings::builtInShareUser() const { return text(kShare, "builtin_id", "gaon07"); }
void Settings::setBuiltInShareUser(const QString& user) { write(kShare, "builtin_id", user); }
void Settings::setBuiltInSharePassword(const QString& password) { setSecret("builtin_pass", password); }

ShareAccount Settings::shareAccount() const
{
    const QString id = shareLoginId();
    // Only the exact built-in marker switches accounts; any other id, including an empty one, is
    // paired with sharePassword and its "****" default.
    if (id == kBuiltInLoginId)
        return {builtInShareUser(), secret("builtin_pass", "8093")};
    return {id, sharePassword()};
}

bool Settings::memoCkTicked() const { return flag(kPublic, "memock", kOff); }
// Unlike memoCkTicked, this is true only when the value is exactly "1": a stored "2" ticks the
// check box but hides the statistics.
bool Settings::showStatistics() const { return text(kPublic, "memock", kOff) == kOn; }
void Settings::setMemoCk(bool on) { writeFlag(kPublic, "memock", on); }
bool Settings::fileCopyCk() const { return flag(kPublic, "fcopyck", kOff); }
void Settings::setFileCopyCk(bool on) { writeFlag(kPublic, "fcopyck", on); }
QString Settings::msUrl() const { return text(kPublic, "msurl", "no"); }
void Settings::setMsUrl(const QString& path) { write(kPublic, "msurl", path); }

bool Settings::msUrlSet() const
{
    const QString url = msUrl();
    // Both an empty value and the text "no" count as unset.
    return !url.isEmpty() && url != "no";
}

// [viewer]

int Settings::viewerScale() const { return number(kViewer, "scale", 0, 0, kZoomItems - 1); }
int Settings::viewerScaleInSettingsWindow() const { return number(kViewer, "scale", 2, 0, kZoomItems - 1); }
void Settings::setViewerScale(int index) { write(kViewer, "scale", QString::number(index)); }
// The default depends on m_appDir, so it follows the folder that the ini file lives in.
QString Settings::marker() const { return text(kViewer, "marker", m_appDir + "Tools/NameMarker01.bmp"); }
QString Settings::markerInSettingsWindow() const { return text(kViewer, "marker", QString()); }
void Settings::setMarker(const QString& file) { write(kViewer, "marker", file); }

// [print]

QString Settings::prtLabel() const { return text(kPrint, "prtlabel", QString()); }
bool Settings::labelCk() const { return flag(kPrint, "labelck", kOff); }
bool Settings::frame() const { return flag(kPrint, "frame", kOff); }

void Settings::setFooter(const QString& label, bool labelCk, bool frame)
{
    write(kPrint, "prtlabel", label);
    writeFlag(kPrint, "labelck", labelCk);
    writeFlag(kPrint, "frame", frame);
}

bool Settings::color() const { return flag(kPrint, "color", kOff); }
void Settings::setColor(bool on) { writeFlag(kPrint, "color", on); }
bool Settings::pSize() const { return flag(kPrint, "psize", kOff); }
void Settings::setPSize(bool on) { writeFlag(kPrint, "psize", on); }

// With lo set to 1, "0" or a negative value falls back to 300, while the settings window still
// shows the raw text.
int Settings::prnQrt() const { return number(kPrint, "prnqrt", 300, 1, INT_MAX); }

QString Settings::prnQrtInSettingsWindow() const { return text(kPrint, "prnqrt", "600"); }
void Settings::setPrnQrt(const QString& dpiText) { write(kPrint, "prnqrt", dpiText); }
bool Settings::prnLog() const { return flag(kPrint, "prnlog", kOff); }
void Settings::setPrnLog(bool on) { writeFlag(kPrint, "prnlog", on); }

// The kinds

QString Settings::saveDir(DocKind kind) const { return text(sectionOf(kind), "savedir", defaultFolder()); }
void Settings::setSaveDir(DocKind kind, const QString& folder) { write(sectionOf(kind), "savedir", folder); }
QString Settings::reDir(DocKind kind) const { return text(sectionOf(kind), "redir", defaultFolder()); }
void Settings::setReDir(DocKind kind, const QString& folder) { write(sectionOf(kind), "redir", folder); }
QString Settings::openDir(DocKind kind) const { return text(sectionOf(kind), "opendir", defaultFolder()); }
void Settings::setOpenDir(DocKind kind, const QString& folder) { write(sectionOf(kind), "opendir", folder); }
bool Settings::view(DocKind kind) const { return flag(sectionOf(kind), "view", kOff); }
void Settings::setCkView(bool on) { writeFlag(sectionOf(DocKind::Ck), "view", on); }
bool Settings::ckDmins() const { return flag(sectionOf(DocKind::Ck), "dmins", kOff); }
void Settings::setCkDmins(bool on) { writeFlag(sectionOf(DocKind::Ck), "dmins", on); }
bool Settings::ckMarked() const { return flag(sectionOf(DocKind::Ck), "marked", kOn); }
void Settings::setCkMarked(bool on) { writeFlag(sectionOf(DocKind::Ck), "marked", on); }

// Every whole number is accepted, negatives included; only text that does not parse gives 50.
int Settings::cardInsMax() const { return number(sectionOf(DocKind::Card), "insmax", 50, INT_MIN, INT_MAX); }

QList<Settings::Entry> Settings::startingEntries() const
{
    // labelck and frame start at "1" here even though their readers default to "0", and scale
    // starts at 2, which is the settings window's default.
    QList<Entry> out = {
        {kPublic, "systemid", "User"},
        {kPublic, "server_dir", "0.0.0.0"},
        {kPublic, "net_drive", "?:"},
        {kPublic, "loginid", kBuiltInLoginId},
        {kPublic, "memock", kOff},
        {kPublic, "fcopyck", kOff},
        {kPublic, "msurl", "no"},
        {kViewer, "scale", QString::number(2)},
        {kViewer, "marker", m_appDir + "Tools/NameMarker01.bmp"},
        {kPrint, "prtlabel", QString()},
        {kPrint, "labelck", kOn},
        {kPrint, "frame", kOn},
        {kPrint, "color", kOff},
        {kPrint, "psize", kOff},
        {kPrint, "prnqrt", "600"},
        {kPrint, "prnlog", kOff},
    };
    for (int k = 0; k < kDocKindCount; ++k) {
        const DocKind kind = static_cast<DocKind>(k);
        const QString section = sectionOf(kind);
        out.append({section, "savedir", defaultFolder()});
        // orgwd gets only a savedir key, so both the restore and open folder keys are skipped for
        // it.
        if (kind == DocKind::Orgwd)
            continue;
        out.append({section, "redir", defaultFolder()});
        out.append({section, "opendir", defaultFolder()});
        // A view key is written only for these four kinds; view() on any other kind reads its "0"
        // default.
        if (kind == DocKind::Ck || kind == DocKind::Mz || kind == DocKind::Idn || kind == DocKind::Hz)
            out.append({section, "view", kOff});
    }
    out.append({sectionOf(DocKind::Ck), "dmins", kOff});
    out.append({sectionOf(DocKind::Ck), "marked", kOn});
    out.append({sectionOf(DocKind::Card), "insmax", "50"});
    return out;
}

int Settings::fillMissingKeys()
{
    int written = 0;
    for (const Entry& e : startingEntries()) {
        // A key that is present keeps its value even when that value is empty; only absent keys
        // are written and counted.
        if (m_ini.hasKey(e.section, e.key))
            continue;
        write(e.section, e.key, e.value);
        ++written;
    }
    return written;
}
