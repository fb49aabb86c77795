#include "processtable.h"

#include <QDir>
#include <QFile>

QHash<qint64, ProcessEntry> processTable()
{
    QHash<qint64, ProcessEntry> table;
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        QFile stat("/proc/" + entry + "/stat");
        if (!isPid || !stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold blanks and brackets, so it ends at the last ')'.
        const QByteArray text = stat.readAll();
        const qsizetype open = text.indexOf('('), close = text.lastIndexOf(')');
        if (open < 0 || close < open)
            continue;
        table.insert(pid, {text.mid(open + 1, close - open - 1), text.mid(close + 2).trimmed().split(' ')});
    }
    return table;
}
