#pragma once
#include "resolutions_plans/volumeview.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class Tmodule;

// The volume open in a reading window: the found row it was opened from, its pages in page order,
// its summary (replotting plans) and where each page's file is stored. It announces its opening
// and closing; the window's lists and boxes show it as it does, and its panels print from it.
class ViewedVolume : public QObject {
    Q_OBJECT
public:
    ViewedVolume(const VolumeKind& t, QString archiveRoot);

    const VolumeKind& kind() const { return m_kind; }

    void open(Tmodule& module, const VolumeView::FoundVolume& found);
    void close();
    bool isOpen() const { return m_open; }

    const VolumeView::FoundVolume& found() const { return m_found; }
    const QList<VolumeSearch::ListedPage>& pages() const { return m_pages; }
    int pageCount() const { return int(m_pages.size()); }
    bool hasPage(int row) const { return row >= 0 && row < m_pages.size(); }
    // The summary's lines ("면적:", "필지:", …); none for a kind without one or a volume gone.
    QStringList summary() const { return m_summary; }
    QString storedFile(int row) const;

signals:
    void opened();
    void closed();

private:
    const VolumeKind& m_kind;
    QString m_archiveRoot;
    bool m_open = false;
    VolumeView::FoundVolume m_found;
    QList<VolumeSearch::ListedPage> m_pages;
    QStringList m_summary;
};
