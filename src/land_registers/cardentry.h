#pragma once
#include "shell/refusal.h"

#include <QString>

// The checks of the land-register windows, in the order the user meets their messages. Field
// names are the windows' component names, so a refusal puts the focus back where it belongs.
namespace CardEntry {

// What the describing fields hold.
struct Description {
    QString village;     // the village chosen in the region picker
    QString main;        // main number
    QString sub;         // sub-number
    QString level3Name;  // the third classification level shown
    int level3Code = 0;  // what the three names resolve to (0: nothing)
    QString name;        // building or roster name
};

// "추가" of the registration window.
CheckResult stageCheck(bool filePicked, bool fileAlreadyStaged, const Description& d);

// "수정" of the correction windows.
CheckResult modifyCheck(const Description& d);

// "검색" of the correction and viewing windows: the lot must be named and numeric. A sub-number
// of exactly "0" is searched as none (the caller clears it: LotNumbers::normalisedSub).
CheckResult searchCheck(const QString& village, const QString& main, const QString& sub,
                        const QString& mainField, const QString& subField);

} // namespace CardEntry
