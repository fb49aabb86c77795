/*
 * Holds the drawing open in a correction window (its stored row, its result row and the lot it was
 * found by) and signals each open, close and rewrite. Rewrites go through the Corrector, which is
 * built with the same kind and folders.
 */
#include "drawings/opendrawing.h"

#include <QFileInfo>

// m_restore is declared before m_corrector, so it copies restoreFolder before the corrector's
// initializer moves from it.
OpenDrawing::OpenDrawing(Tmodule& module, DrawingKind kind, QString archiveRoot, QString restoreFolder)
    : m_module(module), m_desc(DrawingDescription::of(kind)), m_restore(restoreFolder),
      m_corrector(module, kind, std::move(archiveRoot), std::move(restoreFolder))
{
}

void OpenDrawing::open(const DrawingRecords::Record& stored, int resultRow, std::optional<DrawingRecords::Lot> searchedLot)
{
    m_record = stored;
    m_resultRow = resultRow;
    m_searched = std::move(searchedLot);
    emit opened();
}

bool OpenDrawing::isSearched(const DrawingRecords::Lot& lot) const
{
    // False when the drawing was not found by a lot. Otherwise the san flag, region and both
    // numbers must all match.
    return m_searched && lot.san == m_searched->san && lot.xcode == m_searched->xcode
           && lot.juso1 == m_searched->juso1 && lot.juso2 == m_searched->juso2;
}

void OpenDrawing::close()
{
    m_record = DrawingRecords::Record();
    // -1 stands for no row in the result list.
    m_resultRow = -1;
    m_searched.reset();
    otherImageShown = false;
    emit closed();
}

Saved<void> OpenDrawing::modify(const DrawingRecords::Record& edited, int memberCode)
{
    const Saved<DrawingRecords::Record> saved = m_corrector.modifyBundle(edited, memberCode);
    // The open record is replaced with the value the corrector read back, not with the edited one.
    m_record = saved.value;
    emit changed(Part::Attributes);
    return {saved.notices};
}

QString OpenDrawing::restoredMessage(const QString& restoredFile) const
{
    // m_restore is joined to the file name directly, so the message reads as a path only when the
    // folder ends with a separator.
    return m_restore + QFileInfo(restoredFile).fileName() + " 로 복구가 완료되었습니다.";
}
