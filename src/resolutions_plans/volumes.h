#pragma once
#include "platform/usernotices.h"
#include "resolutions_plans/volumekind.h"
#include "shell/refusal.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class Tmodule;

// Bound volumes of scanned pages, of either volume kind (VolumeKind says what differs).

struct Volume {
    qint64 xcode = 0;
    QString sdate;       // "YYYY"; "0000" when not given
    // change resolutions
    QString kname;       // classification number
    QString bname;       // document title
    // replotting plans
    QString edate;       // "YYYYMMDD", empty for none
    QString zname;       // district name
    double xarea = 0;
    int jbct = 0, jact = 0, obct = 0, oact = 0;
    QString regcode;     // registration token written with the row
};

struct VolumePage {
    qint64 xcode = 0;
    int fcode = 0;
    int xkind = 0;       // 0: standby
    int gkind = 0;       // change type (change resolutions)
    int zcode1 = 0, zcode2 = 0, ct1 = 0, ct2 = 0;   // district and serial numbers (replotting plans)
    QString path;        // stored folder, "\" separators, trailing "\"
    QString name;
};

namespace Volumes {

using Clock = std::function<QDateTime()>;
QDateTime systemClock();
using Progress = std::function<void(int percent)>;

// "YYMMDDHHMMSS" + RandomPositive(999), RandomPositive(999), RandomPositive(99).
QString RegistrationToken(const QDateTime& now);
// volume code + "_" + page + "_" + "YYMMDDHHMMSS" + two two-digit draws + ".jpg".
QString drawStoredName(qint64 volumeCode, int page, const QDateTime& now);

// Exactly ".JPG", ".jpg", ".BMP" or ".bmp".
bool IsImageFileName(const QString& name);
// The listed files (".jpg" or ".bmp" in any letter case) that stage, in list order.
QStringList stagedImageFiles(const QStringList& listed);

// "0000-00-00" gives an empty date, else "YYYYMMDD".
QString storedCompletionDate(const QString& dashed);

// The checks of "등록" in order: something staged, then year and the required name.
CheckResult checkRegistration(const VolumeKind& t, int stagedCount, const Volume& v);

struct Registration {
    Volume volume;
    QList<VolumePage> pages;
};
// Writes the volume row (its key from the insert), moves every source into the volume's folder
// under fresh names and writes one standby page row per file, numbered in the given order: all
// or nothing (files go back to their sources when a row fails). Texts are stored trimmed.
Saved<Registration> registerVolume(Tmodule& module, const VolumeKind& t, const QString& archiveRoot, Volume v,
                                   const QStringList& sourceFiles, const Clock& clock = systemClock,
                                   const Progress& progress = {});

// Puts a page at position p of a volume: the pages from p on (with their owners and lots) move
// one up when p is taken, the file moves into the volume's folder and the row is written, all or
// nothing. Throws AppError with the read-back message when the volume does not exist.
Saved<VolumePage> insertPageAt(Tmodule& module, const VolumeKind& t, const QString& archiveRoot, qint64 volumeCode,
                               int p, const QString& sourceFile, int xkind, const Clock& clock = systemClock);

// The read-back failure message for a token or a volume code.
QString readBackMessage(const QString& code);

bool volumeOf(Tmodule& module, const VolumeKind& t, qint64 code, Volume& out);
QList<VolumePage> pagesOf(Tmodule& module, const VolumeKind& t, qint64 code);   // by page number

} // namespace Volumes
