#pragma once
#include "resolutions_plans/volumeview.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class Tmodule;

// The volume open in a reading or page-input window: the found row it was opened from, its row as
// stored, its pages in page order, its summary (replotting plans), where each page's file is
// stored and which page the clerk has chosen. It announces its opening, its closing and each
// choice; the window's panels show it as it does and ask it what they act on.
class ViewedVolume : public QObject {
    Q_OBJECT
public:
    ViewedVolume(const VolumeKind& t, QString archiveRoot);

    const VolumeKind& kind() const { return m_kind; }

    void open(Tmodule& module, const VolumeView::FoundVolume& found);
    void close();
    bool isOpen() const { return m_open; }

    const VolumeView::FoundVolume& found() const { return m_found; }
    // The volume's row, read when first asked after it opened (a plan's summary asks at once; the
    // reading windows of other kinds never ask); none when the row was gone by then.
    const std::optional<Volume>& stored() const;
    // The open volume's code while it has pages; 0 when none is open or it has none.
    qint64 codeWithPages() const;
    const QList<VolumeSearch::ListedPage>& pages() const { return m_pages; }
    int pageCount() const { return int(m_pages.size()); }
    bool hasPage(int row) const { return row >= 0 && row < m_pages.size(); }
    // The summary's lines ("면적:", "필지:", …); none for a kind without one or a volume gone.
    QStringList summary() const { return m_summary; }
    QString storedFile(int row) const;

    // The page row the clerk chose (-1 for none, as after opening): announced every time, since
    // choosing the shown page again reads it again.
    void choosePage(int row);
    int chosenRow() const { return m_chosen; }
    const VolumeSearch::ListedPage* chosenPage() const { return hasPage(m_chosen) ? &m_pages.at(m_chosen) : nullptr; }

signals:
    void opened();
    void closed();
    void pageChosen(int row);

private:
    const VolumeKind& m_kind;
    QString m_archiveRoot;
    bool m_open = false;
    VolumeView::FoundVolume m_found;
    Tmodule* m_module = nullptr;
    mutable std::optional<Volume> m_stored;
    mutable bool m_storedRead = false;
    QList<VolumeSearch::ListedPage> m_pages;
    QStringList m_summary;
    int m_chosen = -1;
};
