#pragma once
#include "archivefixture.h"
#include "formdriving.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <optional>

// Driving the program's real file and folder dialogs (Qt's own, offscreen), as a person does.

// A scanner's folder: pictures whose extensions come in every case (SCAN01.JPG 40 x 20 red,
// scan02.jpg, Scan03.Jpeg, map.BMP 30 x 60 blue), files of other kinds and a sub-folder "sub".
inline QStringList writeScansOfEveryCase(const QString& folder)
{
    Scans::write(folder + "SCAN01.JPG", QSize(40, 20), qRgb(230, 20, 20), "JPG");
    Scans::write(folder + "scan02.jpg", QSize(20, 20), qRgb(20, 230, 20), "JPG");
    Scans::write(folder + "Scan03.Jpeg", QSize(20, 20), qRgb(20, 230, 20), "JPG");
    Scans::write(folder + "map.BMP", QSize(30, 60), qRgb(20, 20, 230), "BMP");
    for (const char* other : {"notes.txt", "scan04.jpg.bak"}) {
        QFile file(folder + QString::fromUtf8(other));
        if (!file.open(QIODevice::WriteOnly) || file.write("not a scan") < 0)
            qFatal("cannot write %s", qPrintable(file.fileName()));
    }
    QDir().mkpath(folder + "sub");
    // What a picker for scans lists there, in name order.
    return {"SCAN01.JPG", "Scan03.Jpeg", "map.BMP", "scan02.jpg", "sub"};
}

// Runs open (a click on a window's button) and, once a file dialog shows, inside with it; a
// dialog that inside leaves open is cancelled. Returns false when no dialog showed.
inline bool whileFileDialogShows(const std::function<void()>& open, const std::function<void(QFileDialog*)>& inside)
{
    bool seen = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (seen || !dialog || !dialog->isVisible())
            return;
        seen = true;
        poll.stop();
        inside(dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
    poll.start();
    open();
    return seen;
}

// The list of the dialog's folder, as shown.
inline QListView* dialogList(QFileDialog* dialog)
{
    return dialog->findChild<QListView*>("listView");
}

// The names the dialog lists in its folder, once it has read the folder, in name order.
inline QStringList listedNames(QFileDialog* dialog)
{
    QListView* list = dialogList(dialog);
    const auto names = [list] {
        QStringList out;
        for (int r = 0; r < list->model()->rowCount(list->rootIndex()); ++r)
            out << list->model()->index(r, 0, list->rootIndex()).data().toString();
        return out;
    };
    // The folder is read in the background: the listing counts once it has stayed the same a
    // while (an empty folder, once the wait is over).
    QStringList shown;
    QElapsedTimer waited;
    waited.start();
    for (int calm = 0; calm < 5 && waited.elapsed() < 3000;) {
        QTest::qWait(40);
        const QStringList now = names();
        calm = now == shown && !now.isEmpty() ? calm + 1 : 0;
        shown = now;
    }
    std::sort(shown.begin(), shown.end());
    return shown;
}

// Chooses one of the dialog's filters from its list, as the user does; false when it is not offered.
inline bool chooseDialogFilter(QFileDialog* dialog, const QString& filter)
{
    auto* box = dialog->findChild<QComboBox*>("fileTypeCombo");
    if (box->findText(filter) < 0) {
        qWarning("the dialog offers no filter %s", qPrintable(filter));
        return false;
    }
    clickListItem(box, filter);
    return true;
}

// The place of a listed name in the dialog's list; none when it is not listed.
inline std::optional<QPoint> listedNameAt(QFileDialog* dialog, const QString& name)
{
    QListView* list = dialogList(dialog);
    for (int r = 0; r < list->model()->rowCount(list->rootIndex()); ++r) {
        const QModelIndex index = list->model()->index(r, 0, list->rootIndex());
        if (index.data().toString() == name) {
            list->scrollTo(index);
            return list->visualRect(index).center();
        }
    }
    qWarning("the dialog lists no %s", qPrintable(name));
    return std::nullopt;
}

// Clicks a listed name; false when it is not listed (the test's comparison of the list says why).
inline bool clickListedName(QFileDialog* dialog, const QString& name)
{
    const std::optional<QPoint> at = listedNameAt(dialog, name);
    if (at)
        QTest::mouseClick(dialogList(dialog)->viewport(), Qt::LeftButton, {}, *at);
    return at.has_value();
}

// Opens a listed folder with a double click; false when it is not listed.
inline bool openListedFolder(QFileDialog* dialog, const QString& name)
{
    const std::optional<QPoint> at = listedNameAt(dialog, name);
    if (!at)
        return false;
    QWidget* viewport = dialogList(dialog)->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, *at);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, *at);
    return true;
}

// Clicks the dialog's accepting button ("Open", "Choose", ...).
inline void clickAccept(QFileDialog* dialog)
{
    auto* box = dialog->findChild<QDialogButtonBox*>("buttonBox");
    for (QAbstractButton* b : box->buttons())
        if (box->buttonRole(b) == QDialogButtonBox::AcceptRole) {
            QTest::mouseClick(b, Qt::LeftButton);
            return;
        }
    qFatal("the dialog has no accepting button");
}
