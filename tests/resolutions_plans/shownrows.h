#pragma once
#include <QList>
#include <QStringList>

// The texts a list shows for its records, row by row.
template <class Row, class Texts>
QList<QStringList> shownRows(const QList<Row>& rows, Texts texts)
{
    QList<QStringList> shown;
    for (const Row& r : rows)
        shown << texts(r);
    return shown;
}
