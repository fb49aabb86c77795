#include "shell/archiveoperation.h"

#include "platform/dberror.h"
#include "platform/faultpoint.h"
#include "platform/journalfile.h"
#include "shell/dbquery.h"
#include "shell/tmodule.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QSet>

namespace {

void insertMarker(Tmodule& module, const QString& id)
{
    DbQuery q(module, "ExeQuery");
    q.setSql({"insert into c_journal (opid)", " values (:aa)"});
    q.bind(":aa", id);
    q.execute();
}

void deleteMarker(Tmodule& module, const QString& id)
{
    DbQuery q(module, "ExeQuery");
    q.setSql({"delete from c_journal ", " where opid = :aa"});
    q.bind(":aa", id);
    q.execute();
}

bool hasMarker(Tmodule& module, const QString& id)
{
    DbQuery q(module, "TempQuery");
    q.setSql({"select opid from c_journal ", " where opid = :aa"});
    q.bind(":aa", id);
    q.open();
    return !q.eof();
}

} // namespace

ArchiveOperation::ArchiveOperation(Tmodule& module, const QString& noun) : m_module(module)
{
    m_moves.keepDurably(noun);
}

void ArchiveOperation::commit(DbTransaction& tx)
{
    const QString id = m_moves.durableId();
    if (!id.isEmpty())
        insertMarker(m_module, id);
    FaultPoint::reach("before-commit");
    tx.commit();
    FaultPoint::reach("after-commit");
    // The journal goes first: a marker without its journal is only a leftover row, while a
    // journal without its marker would be undone.
    m_moves.commit();
    if (!id.isEmpty()) {
        try {
            deleteMarker(m_module, id);
        } catch (const AppError&) {
            // The operation is complete; a marker left behind names a journal that is gone and
            // is never looked up again.
        }
    }
}

namespace ArchiveRecovery {

namespace {

enum class Outcome { Finished, Undone, Stuck };

// Moves one recorded move back; the target is there only when the move was made (a name taken
// by someone else is drawn again, and only the last attempt for a source is undone). A source
// name taken meanwhile is never overwritten: the move is reported and the journal stays.
bool moveBack(const JournalFile& journal, const JournalFile::Move& m, QStringList& lines)
{
    const QFileInfo target(m.second);
    // A copy cut short lies under a private name beside the target; it was never published.
    const QDir folder = target.absoluteDir();
    const QString partialPattern = QFileInfo(FileMove::partialName(m.second, journal.pid(), "*")).fileName();
    for (const QString& partial : folder.entryList({partialPattern}, QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(folder.filePath(partial));
    if (!target.exists()) {
        if (QFileInfo::exists(m.first))
            return true;
        // Neither end is there: an archive share not mounted yet, most likely. The journal
        // stays until the files can be seen again.
        lines << QString("중단된 작업 복구 실패: %1\n파일을 찾을 수 없습니다.\n%2\n→ %3").arg(journal.noun(), m.second, m.first);
        return false;
    }
    int error = 0;
    if (FileMove::moveNoOverwrite(m.second, m.first, &error) == FileMove::Result::Done)
        return true;
    lines << QString("중단된 작업 복구 실패: %1\n파일을 되돌려 놓을 수 없습니다. %2\n%3\n→ %4")
                 .arg(journal.noun(), FileMove::causeText(error), m.second, m.first);
    return false;
}

Outcome recover(Tmodule& module, JournalFile& journal, QStringList& lines)
{
    if (hasMarker(module, journal.id())) {
        journal.remove();
        deleteMarker(module, journal.id());
        return Outcome::Finished;
    }
    bool allBack = true;
    QSet<QString> attempted;   // sources whose last attempt is behind
    const auto& moves = journal.moves();
    for (auto m = moves.crbegin(); m != moves.crend(); ++m) {
        if (attempted.contains(m->first))
            continue;
        attempted.insert(m->first);
        allBack = moveBack(journal, *m, lines) && allBack;
    }
    if (!allBack)
        return Outcome::Stuck;
    journal.remove();
    return Outcome::Undone;
}

} // namespace

QStringList run(Tmodule& module)
{
    QStringList lines;
    if (JournalFile::folder().isEmpty())
        return lines;
    QMap<QPair<QString, int>, int> counts;   // (noun, outcome) -> operations
    for (const QString& path : JournalFile::present()) {
        const std::unique_ptr<JournalFile> journal = JournalFile::claim(path);
        if (!journal)
            continue;
        const Outcome outcome = recover(module, *journal, lines);
        if (outcome != Outcome::Stuck && !journal->moves().isEmpty())
            ++counts[{journal->noun(), int(outcome)}];
    }
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        lines << QString("중단된 작업 복구: %1 %2건 %3")
                     .arg(it.key().first)
                     .arg(it.value())
                     .arg(it.key().second == int(Outcome::Finished) ? "마무리" : "되돌림");
    return lines;
}

} // namespace ArchiveRecovery
