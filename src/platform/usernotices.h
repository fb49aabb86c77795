#pragma once
#include <QStringList>

// What the clerk must be told although the handler ended well (an operation saved after the
// database's answer was lost, one left to recovery): the window guard shows these once the
// handler is over, with its error when it failed.
namespace UserNotices {

void add(const QString& text);
QStringList take();

} // namespace UserNotices
