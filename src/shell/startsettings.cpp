#include "shell/startsettings.h"

#include "platform/archiveroot.h"
#include "platform/durable.h"
#include "platform/inifile.h"
#include "platform/sharemount.h"
#include "platform/textcodec.h"
#include "shell/configapply.h"
#include "shell/p8_lib.h"
#include "shell/settings.h"
#include "shell/tmodule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>

namespace {

const QString kPrivilegedId = QStringLiteral("caretakers");
const QString kNoMountPoint = QStringLiteral(":?");
const QString kCheckSetup = QStringLiteral("실패 - 환경설정 및 네트워크 연결 상태를 확인하십시오.");
const QString kAccountRefused =
    QStringLiteral(" 지적문서전산파일 서버가 계정을 거부했습니다 - 환경설정의 사용자 아이디와 패스워드를 확인하십시오.");
const QString kNoAnswer =
    QStringLiteral(" 지적문서전산파일 서버가 제한 시간 안에 응답하지 않았습니다 - 서버와 네트워크 연결 상태를 확인하십시오.");

// The line under the share's 실패 that says why, when the share told us.
QString faultOf(ShareMount::Result result)
{
    switch (result) {
    case ShareMount::Result::Refused:
        return kAccountRefused;
    case ShareMount::Result::TimedOut:
        return kNoAnswer;
    default:
        return {};
    }
}

struct KindLine {
    DocKind kind;
    const char* ok;
    const char* failed;   // followed by kCheckSetup
};

// The panel's order of the kinds, which is not the order of the flags.
const KindLine kKindLines[] = {
    {DocKind::Card, " 토지대장 파일 폴더 연결 : 정상", " 토지대장 폴더 연결 : "},
    {DocKind::Idn, " 이동결의서 파일 폴더 연결 : 정상", " 이동결의서 폴더 연결 : "},
    {DocKind::Hz, " 환지계획서 파일 폴더 연결 : 정상", " 환지계획서 폴더 연결 : "},
    {DocKind::Mz, " 면적측정부 파일 폴더 연결 : 정상", " 면적측정부 폴더 연결 : "},
    {DocKind::Ck, " 측량결과도 폴더 연결 : 정상", " 측량결과도 폴더 연결 : "},
    {DocKind::Orgwd, " 최초지적원도 폴더 연결 : 정상", " 최초지적원도 폴더 연결 : "},
    {DocKind::Wd, " 세부측량원도 폴더 연결 : 정상", " 세부측량원도 폴더 연결 : "},
    {DocKind::Pd, " 지적/폐도 폴더 연결 : 정상", " 지적/폐도 폴더 연결 : "},
};

// "#,##0": the office's desktops group digits by three with a comma.
QString grouped(qint64 n)
{
    QString digits = QString::number(n < 0 ? -n : n);
    for (int at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, ',');
    return n < 0 ? '-' + digits : digits;
}

qint64 count(Tmodule& module, const QString& sql, const QString& alias, std::optional<int> frck = std::nullopt)
{
    DbQuery q(module, "TempQuery");
    q.setSql({sql});
    if (frck)
        q.bind(":frck", *frck);
    q.open();
    return q.eof() ? 0 : q.integer(alias);
}

QStringList statistics(Tmodule& module)
{
    const qint64 front = count(module, "select count(xbun) as cardcount1 from c_cardfile where frck = :frck", "cardcount1", 0);
    const qint64 back = count(module, "select count(xbun) as cardcount2 from c_cardfile where frck = :frck", "cardcount2", 1);
    const qint64 idnBooks = count(module, "select count(xcode) as idncount from c_idnbook", "idncount");
    const qint64 idnPages = count(module, "select count(xcode) as filecount from c_idnfile", "filecount");
    const qint64 hzBooks = count(module, "select count(xcode) as hzcount from c_hzbook", "hzcount");
    const qint64 hzPages = count(module, "select count(xcode) as filecount from c_hzfile", "filecount");
    const qint64 mz = count(module, "select count(xbun) as mzcount from c_mzfile", "mzcount");
    const qint64 ck = count(module, "select count(xbun) as ckcount from c_ckfile", "ckcount");
    const qint64 ckExt = count(module, "select count(xbun) as ckextcount from c_ckextfile", "ckextcount");
    const qint64 ckIdx = count(module, "select count(xbun) as ckidxcount from c_ckidx", "ckidxcount");
    const qint64 orgwd = count(module, "select count(xbun) as orgwdcount from c_orgwd", "orgwdcount");
    const qint64 wd = count(module, "select count(xbun) as wdcount from c_wdfile", "wdcount");
    const qint64 pd = count(module, "select count(xbun) as pdcount from c_pdfile", "pdcount");
    const qint64 members = count(module, "select count(xcode) as mcount from c_member", "mcount");

    return {
        QString(),
        " 토지대장 등록 합계 : " + grouped(front + back) + " 면 (앞 : " + grouped(front) + " 면 + 뒤 : "
            + grouped(back) + " 면)",
        QString(),
        " 이동결의서 등록 합계 : " + grouped(idnBooks) + " 권 (" + grouped(idnPages) + " 면)",
        QString(),
        " 환지계획서 등록 합계 : " + grouped(hzBooks) + " 권 (" + grouped(hzPages) + " 면)",
        QString(),
        " 면적측정부 등록 합계 : " + grouped(mz) + " 면",
        QString(),
        " 측량결과도 등록 합계 : " + grouped(ck + ckExt + ckIdx) + " 면 (앞 : " + grouped(ck)
            + " 면 + 뒤/첨부 : " + grouped(ckExt) + " 면 + 색인표 : " + grouped(ckIdx) + " 면)",
        QString(),
        " 최초지적원도 등록 합계 : " + grouped(orgwd) + " 면",
        QString(),
        " 세부측량원도 등록 합계 : " + grouped(wd) + " 면",
        QString(),
        " 지적/폐도 등록 합계 : " + grouped(pd) + " 면",
        QString(),
        " 사용자 등록 총 : " + QString::number(members) + " 명",
        QString(),
    };
}

// The notice file's lines; a file that cannot be read adds nothing.
QStringList noticeLines(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString text = decodeLegacyText(f.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace("\r\n", "\n");
    if (text.endsWith('\n'))
        text.chop(1);
    return text.isEmpty() ? QStringList() : text.split('\n');
}

// How the share is reached, and so what keeps a copy safe before its scan goes: a share the
// system mounts takes a sync to the server; through the desktop's FUSE folder (gvfs) a sync ends
// at this machine, so every copy is read back from the server first. Nothing for a local folder
// or one that cannot be looked at.
QString connectionWayLine(const QString& mountPoint)
{
    QString name;
    switch (Durable::storageOf(mountPoint, &name)) {
    case Durable::Storage::KernelShare:
        return " 지적문서전산파일 서버 연결 방식 : 시스템 마운트 (" + name + ")";
    case Durable::Storage::Fuse:
        return " 지적문서전산파일 서버 연결 방식 : 프로그램 연결 (gvfs, 사본을 다시 읽어 확인)";
    case Durable::Storage::Unknown:
        // A file system not known here is treated as a FUSE one.
        if (!name.isEmpty())
            return " 지적문서전산파일 서버 연결 방식 : 시스템 마운트 (" + name + ", 사본을 다시 읽어 확인)";
        break;
    case Durable::Storage::Local:
        break;
    }
    return {};
}

ConnectionIcon connectionIcon(const MainState& state)
{
    ConnectionIcon icon;
    icon.connected = state.DbConnected
                     && std::all_of(state.KindDirOk.begin(), state.KindDirOk.end(), [](bool ok) { return ok; });
    if (icon.connected) {
        icon.hint = "서버와 정상적으로 연결 됨";
        return icon;
    }
    icon.hint = "서버와 연결 오류 발생";
    // Without a readable error picture the window draws its own, so start-up still completes.
    const QString off = state.AppDir + "Lib/ing_off.bmp";
    if (QImageReader(off).canRead())
        icon.picture = off;
    return icon;
}

} // namespace

std::optional<StatusPanel> loadSettingsAndConnect(MainState& state, IniFile& ini, ShareMount& share,
                                                  Tmodule& module)
{
    const Settings settings(ini);
    const QString serverDir = settings.serverDir();
    state.NetDrive = settings.netDrive();
    state.ViewerScale = settings.viewerScale();

    bool shareFound = false;   // by this run: a share mounted earlier may have gone since
    if (!state.NetDriveMapped) {
        // A mount this run made and no longer counts as the share goes first.
        share.release(state.NetDrive);
        if (state.NetDrive == kNoMountPoint)
            return std::nullopt;
        const ShareMount::Result result =
            share.mount(ShareMount::shareOf(serverDir), state.NetDrive, settings.shareAccount());
        state.NetDriveMapped = result == ShareMount::Result::Mounted || result == ShareMount::Result::AlreadyMounted;
        state.NetDriveFault = faultOf(result);
        shareFound = state.NetDriveMapped;
    }

    ArchiveRoot::setShare(serverDir, state.NetDrive);
    for (int k = 0; k < kDocKindCount; ++k) {
        const QString root = settings.saveDir(static_cast<DocKind>(k));
        state.KindDirOk[k] = QFileInfo(root).isDir();
        // A root in use before roots carried their marker gets it now, but not one on a share this
        // run did not find mounted: what is there then may be the local folder under the mount point.
        const bool onUnseenShare = !shareFound && !ArchiveRoot::rootOf({state.NetDrive}, root).isEmpty();
        if (state.KindDirOk[k] && !onUnseenShare)
            ArchiveRoot::adoptInUse(root);
    }
    return fillStatusMemo(state, ini, module);
}

StatusPanel fillStatusMemo(const MainState& state, IniFile& ini, Tmodule& module)
{
    const Settings settings(ini);
    const bool statistics = settings.showStatistics();

    StatusPanel panel;
    QStringList& out = panel.lines;
    out << QString() << " 접속 사용자 : " + P8_Lib::MemberNameOfId(module, state.LoginId) << QString();
    out << (state.DbConnected ? " 데이터베이스 서버 연결 : 정상" : " 데이터베이스 서버 연결 : 실패");
    out << (state.NetDriveMapped ? " 지적문서전산파일 서버 연결 : 정상" : " 지적문서전산파일 서버 연결 : " + kCheckSetup);
    if (!state.NetDriveMapped && !state.NetDriveFault.isEmpty())
        out << state.NetDriveFault;
    if (state.NetDriveMapped) {
        const QString way = connectionWayLine(state.NetDrive);
        if (!way.isEmpty())
            out << way;
    }
    out << QString();
    for (const KindLine& line : kKindLines)
        out << (state.kindDirOk(line.kind) ? QString(line.ok) : QString(line.failed) + kCheckSetup);
    out << QString();

    panel.icon = connectionIcon(state);

    if (statistics && state.LoginId == kPrivilegedId)
        out << ::statistics(module);

    const QString notice = state.AppDir + "parzinform.txt";
    if (QFileInfo::exists(notice))
        out << QString() << QString() << noticeLines(notice);
    return panel;
}

void archiveNotConnected(MainState& state, IniFile& ini, const QString& root)
{
    const Settings settings(ini);
    const auto onShare = [&state](const QString& path) {
        return !ArchiveRoot::rootOf({state.NetDrive}, path).isEmpty();
    };
    const bool shareGone = state.NetDriveMapped && onShare(root) && !ConfigApply::shareIsThere(state.NetDrive);
    if (shareGone)
        state.NetDriveMapped = false;
    for (int k = 0; k < kDocKindCount; ++k) {
        const QString kindRoot = settings.saveDir(static_cast<DocKind>(k));
        if (QDir::cleanPath(kindRoot) == QDir::cleanPath(root) || (shareGone && onShare(kindRoot)))
            state.KindDirOk[k] = false;
    }
}

void releaseShare(MainState& state, ShareMount& share)
{
    share.release(state.NetDrive);
    state.NetDriveMapped = false;
}
