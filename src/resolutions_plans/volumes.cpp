/*
 * Registers new volumes and inserts pages into existing ones, moving scanned image files into the
 * archive under generated names and writing the matching rows. Small helpers screen file names,
 * build tokens and convert dates for those steps. registerVolume and insertPageAt run inside
 * ArchiveOperation::run: files go through the operation's MoveJournal and rows through a
 * DbTransaction committed last via op.commit. volumeOf and pagesOf read a volume row and its
 * ordered pages back, and the maintenance and search code uses them too.
 */
#include "resolutions_plans/volumes.h"

#include "platform/dberror.h"
#include "platform/filemove.h"
#include "shell/archiveoperation.h"
#include "shell/archivepath.h"
#include "shell/p8_lib.h"
#include "shell/picturecheck.h"
#include "shell/tmodule.h"

#include <QDir>
#include <QFileInfo>

namespace Volumes {

namespace {

// The native folder of a volume's stored folder; a folder that would leave the root is refused.
QString nativeVolumeFolder(const QString& root, const QString& stored)
{
    const QString folder = ArchivePath::folderIn(root, stored);
    // mkpath also succeeds when the folder already exists, so registering into an existing folder
    // is not refused.
    if (!QDir().mkpath(folder))
        throw AppError(QString("폴더를 만들 수 없습니다: %1").arg(folder));
    return folder;
}

void insertPageRow(Tmodule& module, const VolumeKind& t, const VolumePage& p)
{
    DbQuery q(module, "ExeQuery");
    // The same pageRowColumns list builds the insert text and drives the bindings, so the names
    // stay aligned.
    q.setSql(insertLines(t.file, t.pageRowColumns()));
    VolumeKind::bindPage(q, p, t.pageRowColumns());
    q.execute();
}

qint64 insertVolumeRow(Tmodule& module, const VolumeKind& t, const Volume& v)
{
    DbQuery q(module, "ExeQuery");
    q.setSql(insertLines(t.book, t.volumeRowColumns()));
    VolumeKind::bindVolume(q, v, t.volumeRowColumns());
    // The key is returned by the insert itself. registerVolume needs it before any file can be
    // named.
    return q.insertReturningKey("xcode");
}

} // namespace

QDateTime systemClock()
{
    return QDateTime::currentDateTime();
}

QString RegistrationToken(const QDateTime& now)
{
    const int a = P8_Lib::RandomPositive(999);
    const int b = P8_Lib::RandomPositive(999);
    const int c = P8_Lib::RandomPositive(99);
    // QString::number adds no separators or padding, so the draws run straight on after the
    // 12-character stamp.
    return now.toString("yyMMddHHmmss") + QString::number(a) + QString::number(b) + QString::number(c);
}

QString drawStoredName(qint64 volumeCode, int page, const QDateTime& now)
{
    const int a = P8_Lib::RandomOfDigits(100, 2);
    const int b = P8_Lib::RandomOfDigits(100, 2);
    // For volume 42, page 3, the name is "42_3_", then the 12-digit stamp, then the two draws,
    // then ".jpg".
    return QString("%1_%2_%3%4%5.jpg").arg(volumeCode).arg(page).arg(now.toString("yyMMddHHmmss")).arg(a).arg(b);
}

bool IsImageFileName(const QString& name)
{
    static const QStringList forms = {".JPG", ".jpg", ".BMP", ".bmp"};
    const int dot = name.lastIndexOf('.');
    // Only the text from the last dot counts, and the match is case-exact. "a.jpg" and "a.BMP"
    // pass, while "a.Jpg", "a.jpeg" and a name with no dot do not.
    return dot >= 0 && forms.contains(name.mid(dot));
}

QStringList stagedImageFiles(const QStringList& listed)
{
    QStringList staged;
    for (const QString& n : listed)
        if (IsImageFileName(n))
            staged << n;
    return staged;
}

QString storedCompletionDate(const QString& dashed)
{
    // The all-zero dashed form means no date and is stored empty. Any other value goes through
    // P8_Lib::DashedDateToCompact.
    return dashed == "0000-00-00" ? QString() : P8_Lib::DashedDateToCompact(dashed);
}

CheckResult checkRegistration(const VolumeKind& t, int stagedCount, const Volume& v)
{
    // The staging check comes first, so an empty list is reported even when the fields are also
    // blank.
    if (stagedCount <= 0)
        return Refusal{"서류를 추가한 후 등록하십시오!", "fgrid", false};
    if (v.sdate == "0000" || t.requiredName(v).trimmed().isEmpty())
        return Refusal{"필수 정보를 입력한 후 등록하십시오!", "f_sdate", false};
    return std::nullopt;
}

QString readBackMessage(const QString& code)
{
    return "데이터베이스 중복 등록/검색 오류입니다! 담당자와 상의하십오\n오류코드 : " + code;
}

Saved<Registration> registerVolume(Tmodule& module, const VolumeKind& t, const QString& archiveRoot, Volume v,
                                   const QStringList& sourceFiles, const Clock& clock, const Progress& progress)
{
    v.kname = v.kname.trimmed();
    v.bname = v.bname.trimmed();
    v.zname = v.zname.trimmed();
    v.regcode = RegistrationToken(clock());
    // Every source is checked before any row is written or file moved, so one unusable picture
    // stops the whole registration.
    for (const QString& source : sourceFiles)
        PictureCheck::require(source);
    if (progress)
        progress(0);

    return ArchiveOperation::run(module, t.noun + " 등록", archiveRoot, [&](ArchiveOperation& op) {
        Registration result;
        MoveJournal& moves = op.moves();
        DbTransaction tx(module);
        // The volume row goes first because its key is part of every stored file name drawn below.
        v.xcode = insertVolumeRow(module, t, v);
        const QString stored = t.folderOf(v);
        const QString folder = nativeVolumeFolder(archiveRoot, stored);
        // Every page's name first, then all the moves with one journal sync.
        for (int page = 1; page <= sourceFiles.size(); ++page)
            moves.reserveFreshName(sourceFiles.at(page - 1), folder, [&, page] { return drawStoredName(v.xcode, page, clock()); });
        const QStringList names = moves.moveReserved([&](int moved) {
            if (progress)
                progress(int(qint64(moved) * 100 / sourceFiles.size()));
    });
    // Pages are numbered from 1 in the order of the returned names, each stored under the volume's
    // folder in its stored form.
    for (int page = 1; page <= names.size(); ++page) {
        VolumePage p;
        p.xcode = v.xcode;
        p.fcode = page;
        p.path = stored;
        p.name = names.at(page - 1);
        insertPageRow(module, t, p);
        result.pages << p;
    }
    op.commit(tx);
    result.volume = v;
    return result;
    });
}

Saved<VolumePage> insertPageAt(Tmodule& module, const VolumeKind& t, const QString& archiveRoot, qint64 volumeCode,
                               int p, const QString& sourceFile, int xkind, const Clock& clock)
{
    PictureCheck::require(sourceFile);
    Volume v;
    // The volume is read before any file moves, so a missing volume throws with nothing to undo.
    if (!volumeOf(module, t, volumeCode, v))
        throw AppError(readBackMessage(QString::number(volumeCode)));
    VolumePage page;
    page.xcode = volumeCode;
    page.fcode = p;
    page.xkind = xkind;
    page.path = t.folderOf(v);

    return ArchiveOperation::run(module, t.noun + " 쪽 끼워 넣기", archiveRoot, [&](ArchiveOperation& op) {
        MoveJournal& moves = op.moves();
        // The file moves into the native form of the stored folder before the transaction opens.
        // The stored form stays in page.path for the row.
        page.name = moves.moveToFreshName(sourceFile, nativeVolumeFolder(archiveRoot, page.path),
                                          [&] { return drawStoredName(volumeCode, p, clock()); });
        DbTransaction tx(module);
        // Shifting what is not there changes nothing, so the pages shift whether or not p is taken.
        for (const QString& table : {t.file, t.before, t.after, t.owner}) {
            DbQuery q(module, "ExeQuery");
            q.setSql({"update " + table + " set fcode = fcode + 1 ", " where xcode = :xcode and fcode >= :fcode"});
            q.bind(":xcode", volumeCode);
            q.bind(":fcode", p);
            q.execute();
        }
        insertPageRow(module, t, page);
        op.commit(tx);
        return page;
    });
}

bool volumeOf(Tmodule& module, const VolumeKind& t, qint64 code, Volume& out)
{
    DbQuery q(module, "TempQuery2");
    q.setSql({"select xcode, " + t.volumeRowColumns().join(", ") + " from " + t.book, " where xcode = :xcode"});
    q.bind(":xcode", code);
    q.open();
    // out is assigned only when a row is found. On false the caller's value is left as it was.
    if (q.eof())
        return false;
    out = t.readVolume(q);
    return true;
}

QList<VolumePage> pagesOf(Tmodule& module, const VolumeKind& t, qint64 code)
{
    DbQuery q(module, "TempQuery2");
    // Ordered by fcode, so a volume kept contiguous comes back as pages 1..n.
    q.setSql({"select " + t.pageRowColumns().join(", ") + " from " + t.file, " where xcode = :xcode ", " order by fcode"});
    q.bind(":xcode", code);
    q.open();
    QList<VolumePage> pages;
    for (; !q.eof(); q.next())
        pages << t.readPage(q);
    return pages;
}

} // namespace Volumes
