#pragma once
#include <QString>

#include <array>

// The eight document kinds, in the order of their folder flags.
enum class DocKind { Card, Idn, Hz, Ck, Mz, Wd, Pd, Orgwd };
constexpr int kDocKindCount = 8;

// The login and connection state the main window holds for the whole run; every window reads it.
struct MainState {
    bool DbConnected = false;
    QString AppDir;          // program folder, with a trailing separator
    QString IniFileName;     // AppDir + "zovizez.ini"
    QString LoginId;         // the user's id, or the sentinel kLoginCancelled / kLoginRefused
    int LoginPower = 0;      // 0 담당관리자, 1 일반관리자, 2 일반사용자
    int LoginCode = 0;       // the user's member code, stored as the registering user
    int ViewerScale = 0;     // default zoom item of every viewer
    QString NetDrive;        // mount point of the archive share
    bool NetDriveMapped = false;
    QString NetDriveFault;   // why the last mount failed, when the panel can say more than 실패
    std::array<bool, kDocKindCount> KindDirOk{};

    bool& kindDirOk(DocKind k) { return KindDirOk[static_cast<int>(k)]; }
    bool kindDirOk(DocKind k) const { return KindDirOk[static_cast<int>(k)]; }
};

inline const QString kLoginCancelled = QStringLiteral("mrCancel");
inline const QString kLoginRefused = QStringLiteral("unKnown");
