#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>

// The processes of this machine as /proc tells them, by process id.
struct ProcessEntry {
    QByteArray name;
    // The fields of its stat line after the name: state, parent, ..., user and system time at 11
    // and 12, its waited-for children's at 13 and 14 (in clock ticks).
    QList<QByteArray> fields;
    qint64 parent() const { return fields.value(1).toLongLong(); }
};

QHash<qint64, ProcessEntry> processTable();
