#include "shell/help.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QUrl>

static void registerHelpResource()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(help);
        return true;
    }();
    (void)done;
}

namespace Help {

namespace {
void openInBrowser(const QString& page)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(page));
}

std::function<void(const QString&)>& opener()
{
    static std::function<void(const QString&)> open = openInBrowser;
    return open;
}
} // namespace

void setOpener(std::function<void(const QString& pagePath)> open)
{
    opener() = open ? std::move(open) : openInBrowser;
}

QString pagePath(const QString& appDir, const QString& topic)
{
    return appDir + "Help/" + (topic.isEmpty() ? QString("index.htm") : topic + "_h.htm");
}

void open(const QString& appDir, const QString& topic)
{
    registerHelpResource();
    QDir().mkpath(appDir + "Help");
    for (const QString& name : QDir(":/help").entryList(QDir::Files)) {
        const QString target = appDir + "Help/" + name;
        if (!QFile::exists(target))
            QFile::copy(":/help/" + name, target);
    }
    opener()(pagePath(appDir, topic));
}

} // namespace Help
