#pragma once
#include <QList>
#include <QSize>
#include <QTemporaryDir>

#include "testdb.h"

// Real screen sizes for the offscreen platform (its default is one 800x600 screen): the screens
// stand side by side from the left, in the order given. Made before the QApplication, kept while
// it starts; the platform reads the layout once.
class OffscreenScreens {
public:
    explicit OffscreenScreens(const QList<QSize>& sizes);

private:
    QTemporaryDir m_dir;
};

// main() of a database test whose windows open on screens of these sizes: the layout is in place
// before main() makes the QApplication.
#define NURI_DB_TEST_MAIN_ON_SCREENS(TestClass, sizes)                                               \
    static const OffscreenScreens nuriOffscreenScreens(sizes);                                       \
    NURI_DB_TEST_MAIN(TestClass)
