/*
 * Hands a page's picture over to an outside drawing program. handOver checks the configured
 * program, prepares an owner-only folder, clears old link files, copies the macro project from
 * Lib/, writes a two-line script that loads and runs it, copies the source picture there and
 * starts the program detached with the script as its argument. CadLinkClick wraps this with a
 * confirmation and turns each Outcome into a message. A Starter set through setStarter replaces
 * the detached start, and DeleteCadLinkFiles removes the files again.
 */
#include "viewer/cadlink.h"

#include "platform/dberror.h"
#include "viewer/storedread.h"
#include "viewer/viewerhost.h"
#include "shell/appdir.h"
#include "shell/dialogs.h"
#include "shell/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <unistd.h>

namespace CadLink {

namespace {

const QString kBase = QStringLiteral("ParzLink01");
const QString kMacroModule = QStringLiteral("ParzLink01_Module.Main");
// Owner read, write and search only; preparedFolder applies it on creation and again on every
// call.
constexpr auto kPrivate = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

Starter& starter()
{
    // Empty until setStarter is called; while empty, start falls back to QProcess::startDetached.
    static Starter s;
    return s;
}

bool start(const QString& program, const QStringList& arguments)
{
    if (starter())
        return starter()(program, arguments);
    return QProcess::startDetached(program, arguments);
}

void removeIfThere(const QString& path)
{
    // A dangling link reports as not existing, so the symlink test lets it be removed too.
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        QFile::remove(path);
}

void writeScript(const Files& f)
{
    QFile script(f.script);
    // A failed open, write or flush raises AppError carrying the path and Qt's error text; write
    // returns a negative count on failure.
    if (!script.open(QIODevice::WriteOnly | QIODevice::Truncate) || script.write(CadLinkScript(f)) < 0
        || !script.flush())
        throw AppError(QString("파일을 쓸 수 없습니다: %1\n%2").arg(f.script, script.errorString()));
}

} // namespace

Files files()
{
    const QString folder = cadLinkFolder();
    // The folder is joined by plain concatenation, so its path needs a trailing separator; every
    // file shares one base name.
    return {folder, folder + kBase + ".jpg", folder + kBase + ".jgw", folder + kBase + ".txt",
            folder + kBase + ".mvba"};
}

QByteArray CadLinkScript(const Files& f)
{
    // The two commands are separated by CRLF, and the text is converted to the local 8-bit
    // encoding for the receiving program.
    const QString text = "VBA LOAD " + QDir::toNativeSeparators(f.macroProject) + "\r\n" + "VBA RUN " + kMacroModule;
    return text.toLocal8Bit();
}

QStringList programArguments(const Files& f)
{
    // The script path is joined to "-s" with no space, making one argument.
    return {"-s" + QDir::toNativeSeparators(f.script)};
}

QString preparedFolder()
{
    const QString folder = cadLinkFolder();
    const QString dir = QDir::cleanPath(folder);
    QFileInfo info(dir);
    // A dangling symlink reports as not existing, so isSymLink keeps mkdir away from it and sends
    // it to the check below.
    if (!info.exists() && !info.isSymLink()) {
        QDir().mkpath(info.absolutePath());
        QDir().mkdir(dir, kPrivate);   // someone else's folder made meanwhile is refused below
        info.refresh();
    }
    // The files are read by another program of the user; nobody else may place or swap them.
    if (info.isSymLink() || !info.isDir() || info.ownerId() != ::getuid())
        throw AppError(QString("CAD 연결 폴더를 사용할 수 없습니다: %1").arg(dir));
    // Permissions are reset on an existing folder too, so one made earlier with wider rights is
    // tightened.
    if (!QFile::setPermissions(dir, kPrivate))
        throw AppError(QString("CAD 연결 폴더를 사용할 수 없습니다: %1").arg(dir));
    return folder;
}

void DeleteCadLinkFiles()
{
    const Files f = files();
    // Each of the four files goes; the folder itself stays.
    for (const QString& path : {f.image, f.worldFile, f.script, f.macroProject})
        removeIfThere(path);
}

Texts Texts::about(const QString& drawing, bool attachments)
{
    return {QString("선택한 %1를 MicroStation으로 연결하겠습니까?").arg(drawing),
            QString("%1를 찾을 수 없습니다! 담당자에게 문의하십시오.").arg(drawing),
            attachments ? QString("첨부서류를 찾을 수 없습니다! 담당자에게 문의하십시오.") : QString()};
}

Texts Texts::of(const ViewerHostConfig& host)
{
    // A window whose config carries no link texts raises AppError.
    if (!host.cadLink)
        throw AppError("이 창에는 MicroStation 연결이 없습니다.");
    return *host.cadLink;
}

void setStarter(Starter s)
{
    starter() = std::move(s);
}

QString resolveProgram(const QString& msurl)
{
    const QFileInfo info(msurl);
    // An absolute path counts only as an existing executable file; a relative path with a slash is
    // refused, and a bare name is searched on PATH, giving empty when not found.
    if (info.isAbsolute())
        return info.isFile() && info.isExecutable() ? msurl : QString();
    if (msurl.contains('/'))
        return {};
    return QStandardPaths::findExecutable(msurl);
}

Outcome handOver(const Settings& settings, const QString& appDir, const QString& source)
{
    // Returns before touching any file when no program is set or found.
    if (!settings.msUrlSet())
        return Outcome::NotSet;
    const QString program = resolveProgram(settings.msUrl());
    if (program.isEmpty())
        return Outcome::ProgramMissing;

    // Throws AppError when the folder cannot be used; its return value is not needed, since
    // files() derives the same paths.
    preparedFolder();
    const Files f = files();
    // The image is not among these: it is removed only after the source has been found.
    for (const QString& path : {f.worldFile, f.script, f.macroProject})
        removeIfThere(path);
    // The macro project is an outside file installed in Lib/; without it the program starts
    // without its macro, as the office's desktops did.
    QFile::copy(QDir(appDir).filePath("Lib/" + kBase + ".mvba"), f.macroProject);
    writeScript(f);

    // An empty or absent source gives SourceMissing after the script and macro have already been
    // written.
    if (source.isEmpty() || !StoredRead::call<bool>(source, [source] { return QFileInfo(source).isFile(); }))
        return Outcome::SourceMissing;
    // QFile::copy does not overwrite an existing file, hence this removal.
    removeIfThere(f.image);
    const QString image = f.image;
    if (!StoredRead::call<bool>(source, [source, image] { return QFile::copy(source, image); }))
        throw AppError(QString("파일을 복사할 수 없습니다: %1").arg(source));

    // A failed start is reported as ProgramMissing as well.
    return start(program, programArguments(f)) ? Outcome::Started : Outcome::ProgramMissing;
}

void CadLinkClick(const Texts& texts, const Click& click, const Settings& settings, const QString& appDir)
{
    // Without a selected row, or with an empty page, nothing is asked.
    if (!click.rowSelected || click.pageEmpty)
        return;
    if (!Dialogs::current().question(texts.question, "확인"))
        return;
    switch (handOver(settings, appDir, click.source)) {
    case Outcome::Started: break;
    case Outcome::NotSet: Dialogs::current().message(kNotSetMessage); break;
    case Outcome::ProgramMissing: Dialogs::current().message(kProgramMissingMessage); break;
    case Outcome::SourceMissing:
        // click.attachment picks the attachment text that Texts::about built for the window.
        Dialogs::current().message(click.attachment ? texts.attachmentNotFound : texts.notFound);
        break;
    }
}

} // namespace CadLink
