/*
 * Helpers that put real scan files and archive folders on disk and read them back, plus a fixture
 * that opens a test database on an adopted archive root. fileKinds follows the settings window: it
 * makes each folder given, adopts the archive one and writes the folders for every kind into the
 * settings file. cardPagesIn and registerSurveyDrawing work through a data module whose database
 * is already open.
 */
#include "archivefixture.h"

#include "platform/archiveroot.h"
#include "platform/inifile.h"
#include "platform/journalfile.h"
#include "shell/dbquery.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace Scans {

QString write(const QString& path, QSize size, QRgb colour, const char* format)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage img(size, QImage::Format_RGB32);
    img.fill(colour);
    if (!img.save(path, format))
        qFatal("cannot write the scan %s", qPrintable(path));
    return path;
}

QStringList filesUnder(const QString& root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    // Sorted so a test can compare the list directly, whatever order the directory walk returns.
    files.sort();
    return files;
}

QByteArray bytes(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray checksum(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(&f);
    return hash.result().toHex();
}

} // namespace Scans

void fileKinds(const QString& iniPath, const QList<DocKind>& kinds, const KindFolders& folders)
{
    // Empty folders in KindFolders are skipped, both here and when writing settings, so the
    // settings file keeps what it already has.
    for (const QString& folder : {folders.archive, folders.restore, folders.source})
        if (!folder.isEmpty())
            QDir().mkpath(folder);
    // As the settings window's apply does: the storage folder becomes an archive root.
    if (!folders.archive.isEmpty())
        ArchiveRoot::adopt(folders.archive);
    IniFile ini(iniPath);
    Settings s(ini);
    for (DocKind kind : kinds) {
        if (!folders.archive.isEmpty())
            s.setSaveDir(kind, folders.archive);
        if (!folders.restore.isEmpty())
            s.setReDir(kind, folders.restore);
        if (!folders.source.isEmpty())
            s.setOpenDir(kind, folders.source);
    }
}

int runSetupTool(const QString& tool, const QString& appDir, const QString& option, QString* out)
{
    QProcess p;
    p.start(tool, {option, "--appdir", appDir});
    // After 60 seconds the tool is killed; its exit status is then not normal, so -1 is returned.
    if (!p.waitForFinished(60000))
        p.kill();
    *out = QString::fromUtf8(p.readAllStandardOutput());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

QStringList cardPagesIn(Tmodule& module, const QString& archive)
{
    DbQuery q(module, "TempQuery");
    q.setSql({"select path, name from c_cardfile", " order by xbun"});
    QStringList out;
    for (q.open(); !q.eof(); q.next()) {
        // Stored paths use backslashes: archive "/tmp/a/archive/", path "card\01\" and name
        // "p1.jpg" give "/tmp/a/archive/card/01/p1.jpg".
        const QString file = archive + QString(q.text("path")).replace('\\', '/') + q.text("name");
        out << (QFile::exists(file) ? file : "missing " + file);
    }
    return out;
}

DrawingRecords::Record registerSurveyDrawing(Tmodule& module, const QString& archive, const QStringList& picked)
{
    DrawingRecords::Store store(module, DrawingKind::Ck, archive);
    DrawingRecords::Record r;
    r.xdate = "1985";
    r.xkind = 1;
    r.xscale = 3;
    r.doho = "7";
    r.xno = 12;
    // registerBundle's result carries the stored record in value; picked[1] and picked[2] go in as
    // attachments, paired with 0 and 2.
    r = store.registerBundle(r, {DrawingRecords::Lot{"41001", false, "10", "", "08", 30, 20}}, picked.at(0),
                             {{0, picked.at(1)}, {2, picked.at(2)}}, 1).value;
    store.registerIndexSheet(12, picked.at(3), 1);
    return r;
}

ArchiveDbFixture::ArchiveDbFixture()
{
    JournalFile::setFolder(journal());
    if (!m_module.openDatabase(m_db.config()))
        qFatal("test database: %s", qPrintable(m_module.lastError()));
    QDir().mkpath(archive());
    ArchiveRoot::adopt(archive());
}

ArchiveDbFixture::~ArchiveDbFixture()
{
    // Clears the process-wide journal folder, which would otherwise still point into this
    // fixture's temporary folder after it is removed.
    JournalFile::setFolder(QString());
}
