/*
 * Reads every entry of a zip archive into memory with minizip. Entry names are kept in archive
 * order and each entry's bytes are stored under its name. An archive that cannot be opened gives
 * an empty result.
 */
#pragma once
#include <QByteArray>
#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>

#include <minizip/unzip.h>

// The entries of a zip package (a .docx, an .odt): names in their order and their contents.
struct ZipEntries {
    QStringList names;
    QMap<QString, QByteArray> data;

    static ZipEntries read(const QString& path)
    {
        ZipEntries out;
        unzFile zip = unzOpen64(QFile::encodeName(path).constData());
        if (!zip)
            return out;
        for (int rc = unzGoToFirstFile(zip); rc == UNZ_OK; rc = unzGoToNextFile(zip)) {
            char name[256];
            unz_file_info64 info;
            unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0);
            QByteArray bytes(qsizetype(info.uncompressed_size), '\0');
            unzOpenCurrentFile(zip);
            const int read = unzReadCurrentFile(zip, bytes.data(), unsigned(bytes.size()));
            unzCloseCurrentFile(zip);
            out.names << QString::fromUtf8(name);
            // An entry whose read fails or returns fewer bytes than its stated size is stored as
            // empty, never partly filled.
            out.data.insert(out.names.last(), read == bytes.size() ? bytes : QByteArray());
        }
        unzClose(zip);
        return out;
    }
};
