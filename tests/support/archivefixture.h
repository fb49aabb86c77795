#pragma once
#include "drawings/drawingrecords.h"
#include "shell/settings.h"
#include "shell/tmodule.h"
#include "testdb.h"

#include <QByteArray>
#include <QList>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Real small scans and the folders they are filed in: what the tests of registration, moves,
// restore and viewing write and read back.
namespace Scans {

// Writes a picture of the size in one colour to path, its folder made first, in the format
// ("JPG", "BMP", ...) or the one the suffix names; returns path. A file that cannot be written
// ends the test program: nothing after it would mean anything.
QString write(const QString& path, QSize size = QSize(8, 6), QRgb colour = qRgb(200, 10, 10),
              const char* format = nullptr);
// The files below root, as paths relative to it, sorted.
QStringList filesUnder(const QString& root);
// A file's bytes; empty when it cannot be read.
QByteArray bytes(const QString& file);
// The SHA-1 of a file's bytes, in hex; empty when it cannot be read.
QByteArray checksum(const QString& file);

} // namespace Scans

// The folders document kinds are filed with, as the settings window sets them: the archive root
// (savedir), the restore folder (redir) and the source folder (opendir). fileKinds() makes each
// folder given and writes it for every kind into the settings file; an empty one is left as the
// file has it.
struct KindFolders {
    QString archive;
    QString restore;
    QString source;
};
void fileKinds(const QString& iniPath, const QList<DocKind>& kinds, const KindFolders& folders);

// nuridoc-setup (tool: its path) run with option on the program folder appDir: its exit code (-1
// when it did not end by itself), its standard output in *out.
int runSetupTool(const QString& tool, const QString& appDir, const QString& option, QString* out);

// The stored files of the land-register pages under archive, in key order; "missing <path>" for a
// row without its file.
QStringList cardPagesIn(Tmodule& module, const QString& archive);

// A survey drawing of 1985 in volume 12 registered from picked[0], with picked[1] and picked[2] as
// its attachments, and picked[3] as the index sheet of its volume.
DrawingRecords::Record registerSurveyDrawing(Tmodule& module, const QString& archive, const QStringList& picked);

// A temporary folder standing for the program folder and the archive share of a test: archive
// roots per kind are folders in it ("archive", "scans", "restore", or a kind's own name), each
// with a trailing "/". Folders are made only by what writes into them, so a test can still ask
// for a root that does not exist; an archive root that files are moved into must be set up
// (fileKinds, or ArchiveRoot::adopt) as the settings window sets it up.
class ArchiveFixture {
public:
    ArchiveFixture() = default;
    ArchiveFixture(const ArchiveFixture&) = delete;
    ArchiveFixture& operator=(const ArchiveFixture&) = delete;

    QString path() const { return m_dir.path(); }
    QString filePath(const QString& relative) const { return m_dir.filePath(relative); }
    QString root(const QString& kind) const { return filePath(kind) + '/'; }
    QString archive() const { return root("archive"); }
    QString scans() const { return root("scans"); }
    QString restore() const { return root("restore"); }

    // A scan written into the scans folder (name may hold sub-folders).
    QString scan(const QString& name, QSize size = QSize(8, 6), QRgb colour = qRgb(200, 10, 10),
                 const char* format = nullptr) const
    {
        return Scans::write(scans() + name, size, colour, format);
    }
    QStringList filesUnder(const QString& kind) const { return Scans::filesUnder(root(kind)); }

private:
    QTemporaryDir m_dir;
};

// What a test of a core archive operation stands on: the folders above with the archive root
// made, a fresh database of this run's engine and the data module open on it. One at a time: the
// data module holds the program's one connection, so end the last before making the next.
class ArchiveDbFixture : public ArchiveFixture {
public:
    ArchiveDbFixture();
    ~ArchiveDbFixture();
    Tmodule& module() { return m_module; }
    const TestDb& db() const { return m_db; }
    // The journal folder of the program folder, set for this process while the fixture lives.
    QString journal() const { return root("journal"); }

private:
    TestDb m_db;
    Tmodule m_module;
};
