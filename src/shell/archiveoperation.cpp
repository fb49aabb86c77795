#include "shell/archiveoperation.h"

#include "platform/archiveroot.h"
#include "platform/beneath.h"
#include "platform/boundedio.h"
#include "platform/dberror.h"
#include "platform/faultpoint.h"
#include "platform/fileidentity.h"
#include "platform/journalfile.h"
#include "shell/dbquery.h"
#include "shell/tmodule.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QSet>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Writes the operation's marker; on a server it also hands back the transaction's id, by which a
// commit whose answer is lost is waited for.
QString insertMarker(Tmodule& module, const QString& id)
{
    DbQuery q(module, "ExeQuery");
    q.setSql({"insert into c_journal (opid)", " values (:opid)"});
    q.bind(":opid", id);
    if (module.engine() != DbConfig::Engine::Postgresql) {
        q.execute();
        return {};
    }
    q.addLine(" returning cast(pg_current_xact_id() as text) as xid");
    q.open();
    return q.text("xid");
}

void deleteMarker(Tmodule& module, const QString& id)
{
    DbQuery q(module, "ExeQuery");
    q.setSql({"delete from c_journal ", " where opid = :opid"});
    q.bind(":opid", id);
    q.execute();
}

bool hasMarker(Tmodule& module, const QString& id)
{
    DbQuery q(module, "TempQuery");
    q.setSql({"select opid from c_journal ", " where opid = :opid"});
    q.bind(":opid", id);
    q.open();
    return !q.eof();
}

QStringList markerIds(Tmodule& module)
{
    DbQuery q(module, "TempQuery");
    q.setSql({"select opid from c_journal", " order by opid"});
    QStringList ids;
    for (q.open(); !q.eof(); q.next())
        ids << q.text("opid");
    return ids;
}

QString journalPathOf(const QString& id)
{
    return QDir(JournalFile::folder()).filePath(id + ".journal");
}

// A marker row whose operation is over on this desktop and whose journal is gone: the commit
// finished, the process died before it removed the row.
bool isLeftoverMarker(const QString& id)
{
    return !JournalFile::ownerMayRun(id) && !QFileInfo::exists(journalPathOf(id));
}

// How long a clerk waits for a commit that is still running on the server.
std::atomic<int> g_settleLimitMs{15000};

// Waits until transaction xid has ended on the server, committed or not; false when it is still
// running at the limit. A COMMIT whose answer was lost may still be running there (a slow disk, a
// standby that must confirm it): read before it ends, the marker is not there yet and work the
// server is about to commit would be undone. The server keeps the state of every recent
// transaction (PostgreSQL 13 and later), so the wait needs neither the old session nor its locks;
// a COMMIT that never arrived ends the old transaction as soon as the server sees its client gone.
bool waitUntilOver(Tmodule& module, const QString& xid)
{
    const QDeadlineTimer deadline(g_settleLimitMs.load());
    DbQuery q(module, "TempQuery");
    q.setSql({"select pg_xact_status(cast(:xid as xid8)) as state"});
    for (;;) {
        q.bind(":xid", xid);
        q.open();
        if (q.text("state") != "in progress")
            return true;
        if (deadline.hasExpired())
            return false;
        // The window keeps painting between the looks.
        BoundedIo::runToEnd([] { std::this_thread::sleep_for(std::chrono::milliseconds(100)); });
    }
}

} // namespace

void ArchiveOperation::setSettleLimit(int ms)
{
    g_settleLimitMs = ms;
}

ArchiveOperation::ArchiveOperation(Tmodule& module, const QString& noun, const QString& archiveRoot)
    : m_module(module), m_noun(noun)
{
    m_moves.guardRoot(archiveRoot);
    m_moves.keepDurably(noun);
}

ArchiveOperation::RowMatch ArchiveOperation::storedFile(qint64 xbun, const QString& path, const QString& name)
{
    return {{"xbun", xbun}, {"path", path}, {"name", name}};
}

int ArchiveOperation::lockRows(const QString& table, const RowMatch& match)
{
    // A write that changes nothing locks the rows on either engine. A server that finds a row
    // changed by a transaction still running waits for it to end and then tests the row anew, so
    // a row another desktop changed meanwhile is not counted.
    const auto name = [](int i) { return QString(":") + QChar('a' + i) + QChar('a' + i); };
    QStringList conditions;
    for (int i = 0; i < match.size(); ++i)
        conditions << match[i].first + " = " + name(i);
    const QString column = match.constLast().first;   // callers name the key first
    DbQuery q(m_module, "ExeQuery");
    q.setSql({"update " + table + " set " + column + " = " + column, " where " + conditions.join(" and ")});
    for (int i = 0; i < match.size(); ++i)
        q.bind(name(i), match[i].second);
    return q.execute();
}

void ArchiveOperation::requireRow(const QString& table, const RowMatch& match, const QString& goneMessage)
{
    if (lockRows(table, match) == 1)
        return;
    if (!goneMessage.isEmpty()) {
        const QString key = match.constFirst().first;
        DbQuery q(m_module, "FuncQuery");
        q.setSql({"select " + key + " from " + table + " ", " where " + key + " = :key"});
        q.bind(":key", match.constFirst().second);
        q.open();
        if (q.eof())
            throw AppError(goneMessage);
    }
    throw AppError(changedElsewhereMessage());
}

QString ArchiveOperation::changedElsewhereMessage()
{
    return QStringLiteral("다른 컴퓨터에서 이 자료를 먼저 수정하거나 복구했습니다. 다시 검색한 뒤 작업하십시오.");
}

void ArchiveOperation::commit(DbTransaction& tx)
{
    const QString id = m_moves.durableId();
    if (!id.isEmpty()) {
        m_xid = insertMarker(m_module, id);
        m_moves.recordTransaction(m_xid);
    }
    FaultPoint::reach("before-commit");
    try {
        tx.commit();
    } catch (const DbCommitLost&) {
        if (id.isEmpty())
            throw;
        settleLostCommit(id);
        return;
    }
    FaultPoint::reach("after-commit");
    // The journal goes first: a marker without its journal is only a leftover row, while a
    // journal without its marker would be undone.
    m_moves.commit();
    FaultPoint::reach("after-journal");
    if (!id.isEmpty()) {
        try {
            deleteMarker(m_module, id);
        } catch (const AppError&) {
            // The operation is complete; recovery removes the leftover row at the next start.
        }
    }
}

void ArchiveOperation::settleLostCommit(const QString& id)
{
    const auto notKnownYet = [this](const QString& detail) {
        m_moves.releaseToRecovery();
        return DbError(QString("데이터베이스 서버와 연결이 끊어져 %1이(가) 저장되었는지 아직 알 수 없습니다. 옮긴 파일은 그대로 "
                               "두었습니다.\n서버가 다시 연결된 뒤 프로그램을 다시 시작하면 저장된 작업은 마무리하고, 저장되지 않은 "
                               "작업은 되돌립니다.")
                           .arg(m_noun),
                       detail);
    };
    bool over = false;
    bool committed = false;
    try {
        m_module.reconnect();
        over = m_xid.isEmpty() || waitUntilOver(m_module, m_xid);
        committed = over && hasMarker(m_module, id);
    } catch (const DbError& e) {
        throw notKnownYet(e.detail());
    }
    if (!over)
        throw notKnownYet("transaction " + m_xid + " still running on the server");
    if (!committed)
        throw DbError(QString("데이터베이스 서버와 연결이 끊어져 %1을(를) 저장하지 못했습니다. 옮긴 파일은 제자리로 되돌립니다. 다시 "
                              "시도하십시오.")
                          .arg(m_noun));
    m_moves.commit();
    try {
        deleteMarker(m_module, id);
    } catch (const AppError&) {
    }
    m_notices << QString("데이터베이스 서버와 연결이 잠시 끊어졌지만 %1은(는) 저장되었습니다.").arg(m_noun);
}

namespace ArchiveRecovery {

namespace {

enum class Outcome { Finished, Undone, Stuck };

// What settling the files of one journal came to: a line for each file left alone or stuck.
struct Settled {
    bool stuck = false;
    QStringList lines;
};

bool present(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

bool isTheMovedFile(const QString& path, const FileIdentity& identity)
{
    return FileIdentity::of(path) == identity;
}

// Undoes one move. The target is moved back only when this operation put its file there (the
// move's done mark) and it is still that file: a name that another desktop took after the journal
// line was written holds another desktop's page, even a byte-equal copy of the same scan, and
// stays. A copy that was complete while its source was still there leaves two equal files: the
// copy goes. A source name taken meanwhile is never overwritten: the journal stays.
void undoMove(const JournalFile& journal, const JournalFile::Move& m, Settled& s)
{
    const QString failed = QString("중단된 작업 복구 실패: %1\n").arg(journal.noun());
    const QString leftAlone = QString("중단된 작업 복구: %1 - %2\n%3");
    // A journal of an older program knows neither mark nor identity: a target there is taken
    // for the moved file, as that program did.
    const bool legacy = !m.identity.isValid();
    if (!legacy && !m.done) {
        if (present(m.target))
            s.lines << leftAlone.arg(journal.noun(), "이 작업이 옮긴 파일이 아니어서 그대로 두었습니다.", m.target);
        else if (!present(m.source))
            s.lines << leftAlone.arg(journal.noun(), "옮기지 않은 파일이 이미 제자리에 없어 그대로 두었습니다.", m.source);
        return;
    }
    if (!present(m.target)) {
        if (present(m.source))
            return;   // back already: an undo that was cut short
        s.stuck = true;
        s.lines << failed + QString("파일을 찾을 수 없습니다.\n%1\n→ %2").arg(m.target, m.source);
        return;
    }
    if (!legacy && !isTheMovedFile(m.target, m.identity)) {
        s.lines << leftAlone.arg(journal.noun(), "옮긴 뒤에 바뀐 파일이어서 그대로 두었습니다.", m.target);
        return;
    }
    if (!legacy && present(m.source) && isTheMovedFile(m.source, m.identity)) {
        QFile::remove(m.target);
        return;
    }
    int error = 0;
    if (FileMove::moveNoOverwrite(m.target, m.source, &error) == FileMove::Result::Done)
        return;
    s.stuck = true;
    s.lines << failed + QString("파일을 되돌려 놓을 수 없습니다. %1\n%2\n→ %3").arg(FileMove::causeText(error), m.target, m.source);
}

// Finishes one move of a committed operation: a copy that was complete while its source was
// still there leaves the source, which goes once both are seen to be the same file.
void finishMove(const JournalFile::Move& m)
{
    if (m.done && m.identity.isValid() && present(m.target) && present(m.source) && isTheMovedFile(m.target, m.identity)
        && isTheMovedFile(m.source, m.identity))
        QFile::remove(m.source);
}

// The first link below a root of the journal on the way to a file it moved: nothing is moved back
// or removed through one.
QString linkOnTheWay(const JournalFile& journal)
{
    for (const JournalFile::Move& m : journal.moves()) {
        for (const QString& path : {m.source, m.target}) {
            const QString root = ArchiveRoot::rootOf(journal.roots(), path);
            const QString link = root.isEmpty() ? QString() : Beneath::linkBelow(root, path);
            if (!link.isEmpty())
                return link;
        }
    }
    return QString();
}

// The file work of one journal, off the window's thread.
Settled settleFiles(const std::shared_ptr<JournalFile>& journal, bool committed)
{
    Settled s;
    for (const QString& root : journal->roots()) {
        if (!ArchiveRoot::isConnected(root)) {
            s.stuck = true;
            s.lines << QString("중단된 작업 복구 실패: %1\n%2").arg(journal->noun(), ArchiveRoot::notConnectedMessage(root));
            return s;
        }
        Beneath::guard(root);
    }
    if (const QString link = linkOnTheWay(*journal); !link.isEmpty()) {
        s.stuck = true;
        s.lines << QString("중단된 작업 복구 실패: %1\n%2").arg(journal->noun(), Beneath::linkLine(link));
        return s;
    }
    // Only the last attempt for a source can have moved it (a name taken is drawn again); moves
    // are undone last to first, since a later move may have used a name an earlier one freed.
    QSet<QString> attempted;
    QSet<QString> folders;
    const auto& moves = journal->moves();
    for (auto m = moves.crbegin(); m != moves.crend(); ++m) {
        FileMove::removePartials(QFileInfo(m->target).absolutePath(), journal->pid(), false);
        if (FileMove::claimOwner(FileMove::claimPath(m->target)) == journal->id())
            FileMove::dropClaim(m->target);
        folders.insert(QFileInfo(m->target).absolutePath());
        if (attempted.contains(m->source))
            continue;
        attempted.insert(m->source);
        if (committed)
            finishMove(*m);
        else
            undoMove(*journal, *m, s);
        BoundedIo::progress();
    }
    for (const QString& folder : journal->scratchFolders())
        FileMove::removePartials(folder, journal->pid(), true);
    // Where this operation claimed names, others may have left claims too (cut short, or of a
    // desktop that is gone): the folder is at hand, a sweep of the whole archive is not.
    for (const QString& folder : std::as_const(folders))
        FileMove::removeLeftoverClaims(folder, false);
    return s;
}

// Whether the transaction that was to commit the journal's operation has ended on the server: a
// commit still running there may yet write the marker (a process killed just after sending it, or
// one that released its journal while it waited).
bool commitIsOver(Tmodule& module, const JournalFile& journal)
{
    if (journal.transaction().isEmpty() || module.engine() != DbConfig::Engine::Postgresql)
        return true;
    try {
        return waitUntilOver(module, journal.transaction());
    } catch (const DbError&) {
        // A server that no longer knows the transaction (another cluster): the marker decides.
        return true;
    }
}

Outcome recover(Tmodule& module, const std::shared_ptr<JournalFile>& journal, QStringList& lines)
{
    if (!commitIsOver(module, *journal)) {
        lines << QString("중단된 작업 복구 실패: %1\n데이터베이스 서버가 이 작업을 아직 저장하고 있습니다. 저장이 끝나면 "
                         "다음 시작 때 마무리하거나 되돌립니다.")
                     .arg(journal->noun());
        return Outcome::Stuck;
    }
    const bool committed = hasMarker(module, journal->id());
    const QString stalled = journal->moves().isEmpty()
        ? ArchiveRoot::notAnsweringMessage(journal->path())
        : ArchiveRoot::notAnsweringMessage(journal->roots(), journal->moves().last().source, journal->moves().last().target);
    const Settled s = BoundedIo::call<Settled>([journal, committed] { return settleFiles(journal, committed); }, stalled);
    lines << s.lines;
    if (s.stuck)
        return Outcome::Stuck;
    journal->remove();
    if (committed)
        deleteMarker(module, journal->id());
    return committed ? Outcome::Finished : Outcome::Undone;
}

// Claims left anywhere in the roots; a root that is not there is left for a later run.
void sweepClaims(const QStringList& roots, QStringList& lines)
{
    for (const QString& root : roots) {
        try {
            BoundedIo::call<int>(
                [root] { return ArchiveRoot::isConnected(root) ? FileMove::removeLeftoverClaims(root, true) : 0; },
                ArchiveRoot::notAnsweringMessage(root));
        } catch (const BoundedIo::Stalled& e) {
            lines << QString("중단된 작업 복구 실패: %1").arg(e.message());
            return;
        }
    }
}

} // namespace

QStringList run(Tmodule& module, const QStringList& sweptRoots)
{
    QStringList lines;
    sweepClaims(sweptRoots, lines);
    if (JournalFile::folder().isEmpty())
        return lines;
    JournalFile::removeUnopened();
    QMap<QPair<QString, int>, int> counts;   // (noun, outcome) -> operations
    for (const QString& path : JournalFile::present()) {
        const std::shared_ptr<JournalFile> journal = JournalFile::claim(path);
        if (!journal)
            continue;
        Outcome outcome = Outcome::Stuck;
        try {
            outcome = recover(module, journal, lines);
        } catch (const BoundedIo::Stalled& e) {
            // The share does not answer: every other journal would wait as long. Next time.
            lines << QString("중단된 작업 복구 실패: %1\n%2").arg(journal->noun(), e.message());
            break;
        }
        if (outcome != Outcome::Stuck && !journal->moves().isEmpty())
            ++counts[{journal->noun(), int(outcome)}];
    }
    for (const QString& id : markerIds(module))
        if (isLeftoverMarker(id))
            deleteMarker(module, id);
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        lines << QString("중단된 작업 복구: %1 %2건 %3")
                     .arg(it.key().first)
                     .arg(it.value())
                     .arg(it.key().second == int(Outcome::Finished) ? "마무리" : "되돌림");
    return lines;
}

QStringList leftovers(Tmodule& module)
{
    QStringList out;
    if (JournalFile::folder().isEmpty())
        return out;
    for (const QString& path : JournalFile::present())
        if (const std::unique_ptr<JournalFile> journal = JournalFile::claim(path))
            out << QString("마무리되지 않은 작업이 남아 있습니다: %1 (%2)").arg(journal->noun(), path);
    for (const QString& id : markerIds(module))
        if (isLeftoverMarker(id))
            out << QString("작업이 끝났는데 표시 행이 남아 있습니다: c_journal %1").arg(id);
    return out;
}

} // namespace ArchiveRecovery
