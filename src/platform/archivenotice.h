#pragma once
#include <QObject>
#include <QString>

// An operation found an archive root not connected (the share gone from its mount point, the
// folder removed) and refused: whoever shows the state of the archive listens here, so what it
// shows follows what the operation found. Emitted from whichever thread found it.
class ArchiveNotice : public QObject {
    Q_OBJECT
public:
    static ArchiveNotice& instance();

signals:
    void notConnected(const QString& root);
};
