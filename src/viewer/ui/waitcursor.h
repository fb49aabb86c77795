#pragma once
#include <QApplication>

// Runs a long edit of a large page under the wait cursor.
template <class F>
void withWaitCursor(F&& work)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        work();
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
}
