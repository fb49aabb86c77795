#include "shell/help.h"

#include "shell/toolsfile.h"

#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QMultiHash>
#include <QSaveFile>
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
bool openInBrowser(const QString& page)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(page));
}

std::function<bool(const QString&)>& opener()
{
    static std::function<bool(const QString&)> open = openInBrowser;
    return open;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray sha256(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// Every version of every page the program has ever written into a program folder, as
// "<sha256> <page>" lines: a page in the folder that matches one of them was not edited since.
QMultiHash<QString, QByteArray> shippedVersions()
{
    QMultiHash<QString, QByteArray> out;
    for (const QByteArray& line : readAll(":/help-versions/shipped.sha256").split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() == 2)
            out.insert(QString::fromUtf8(fields[1]), fields[0]);
    }
    return out;
}

// Replaces the file in one step, so that a browser never reads half a page; the office may
// edit the result.
void writePage(const QString& target, const QByteArray& bytes)
{
    QSaveFile out(target);
    if (out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit())
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}
} // namespace

void setOpener(std::function<bool(const QString& pagePath)> open)
{
    opener() = open ? std::move(open) : openInBrowser;
}

QString pagePath(const QString& appDir, const QString& topic)
{
    return appDir + "Help/" + (topic.isEmpty() ? QString("index.htm") : topic + "_h.htm");
}

void installPages(const QString& appDir)
{
    registerHelpResource();
    QDir().mkpath(appDir + "Help");
    const QMultiHash<QString, QByteArray> shipped = shippedVersions();
    for (const QString& name : QDir(":/help").entryList({"*.htm"}, QDir::Files)) {
        const QByteArray page = readAll(":/help/" + name);
        const QString target = appDir + "Help/" + name;
        if (!QFile::exists(target)) {
            writePage(target, page);
            continue;
        }
        const QByteArray present = readAll(target);
        if (present != page && shipped.contains(name, sha256(present)))
            writePage(target, page);
    }
}

void open(const QString& appDir, const QString& topic)
{
    installPages(appDir);
    const QString page = pagePath(appDir, topic);
    if (!opener()(page))
        tellNoProgramOpened("도움말을 열 웹 브라우저가 없습니다! 웹 브라우저와 xdg-utils의 설치를 확인하십시오.", page);
}

} // namespace Help
