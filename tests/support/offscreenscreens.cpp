/*
 * Writes a JSON screen layout for Qt's offscreen platform into a temporary folder and names it in
 * QT_QPA_PLATFORM, so that the QApplication made afterwards starts with those screens.
 */
#include "offscreenscreens.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

OffscreenScreens::OffscreenScreens(const QList<QSize>& sizes)
{
    QJsonArray screens;
    int x = 0;
    for (const QSize& size : sizes) {
        screens.append(QJsonObject{{"name", QString("screen%1").arg(screens.size())},
                                   {"x", x},
                                   {"y", 0},
                                   {"width", size.width()},
                                   {"height", size.height()},
                                   {"logicalDpi", 96}});
        // Each screen starts where the previous one ends: 1920x1080 then 1280x1024 puts the second
        // screen at x = 1920, both at y = 0.
        x += size.width();
    }
    const QString path = m_dir.filePath("screens.json");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(QJsonDocument(QJsonObject{{"screens", screens}}).toJson()) < 0)
        qFatal("cannot write the screen layout %s", qPrintable(path));
    file.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + path).toUtf8());
}
