#pragma once
#include "platform/sharemount.h"
#include "shell/mainstate.h"

#include <QList>
#include <QString>

class IniFile;

// Every key of zovizez.ini, with the default each reader passes; the one place that knows key
// names and defaults. Values are kept as text in the file; the accessors convert them the way
// their readers test them (a flag is on for anything but "0" unless said otherwise).
// Nothing is cached: each call reads the IniFile it was given, each setter writes at once.
//
// The share passwords are kept out of zovizez.ini, in a credentials file that only the user can
// read (a per-user config folder, mode 0600).
class Settings {
public:
    // The program folder is the folder of the settings file.
    explicit Settings(IniFile& ini, QString credentialsPath = defaultCredentialsPath());

    static QString defaultCredentialsPath();
    // A folder not set yet. The office's desktops defaulted to the system disk's root; here an
    // archive must never land in the root of the file system, so an unset folder is empty and
    // its kind stays unavailable until the settings window names one.
    static QString defaultFolder();

    // [public]
    QString systemId() const;                      // "User"
    void setSystemId(const QString& id);
    QString serverDir() const;                     // "0.0.0.0"
    void setServerDir(const QString& share);
    QString netDrive() const;                      // "?:" (a mount-point folder here)
    void setNetDrive(const QString& mountPoint);
    QString shareLoginId() const;                  // "ik3h": use the built-in account
    void setShareLoginId(const QString& user);
    QString sharePassword() const;                 // "****"
    void setSharePassword(const QString& password);
    // The account to mount the share with: the built-in one while loginid is "ik3h".
    ShareAccount shareAccount() const;
    QString builtInShareUser() const;              // "gaon07"
    void setBuiltInShareUser(const QString& user);
    void setBuiltInSharePassword(const QString& password);   // default "8093"
    bool memoCkTicked() const;                     // the settings window's check box
    bool showStatistics() const;                   // status panel: memock exactly "1"
    void setMemoCk(bool on);
    bool fileCopyCk() const;
    void setFileCopyCk(bool on);
    QString msUrl() const;                         // "no"
    bool msUrlSet() const;                         // "no" or empty means not set
    void setMsUrl(const QString& path);

    // [viewer]; a scale that is no whole number from 0 to 15 counts as the reader's default.
    int viewerScale() const;                       // 0, the main window
    int viewerScaleInSettingsWindow() const;       // 2
    void setViewerScale(int index);
    QString marker() const;                        // AppDir + "Tools/NameMarker01.bmp", viewing windows
    QString markerInSettingsWindow() const;        // empty
    void setMarker(const QString& file);

    // [print]
    QString prtLabel() const;                      // empty
    bool labelCk() const;
    bool frame() const;
    void setFooter(const QString& label, bool labelCk, bool frame);
    bool color() const;
    void setColor(bool on);
    bool pSize() const;
    void setPSize(bool on);
    int prnQrt() const;                            // 300, the printing windows
    QString prnQrtInSettingsWindow() const;        // "600", the text as typed
    void setPrnQrt(const QString& dpiText);
    bool prnLog() const;
    void setPrnLog(bool on);

    // The kinds' folders (default defaultFolder(); [orgwd] has savedir only).
    QString saveDir(DocKind kind) const;
    void setSaveDir(DocKind kind, const QString& folder);
    QString reDir(DocKind kind) const;
    void setReDir(DocKind kind, const QString& folder);
    QString openDir(DocKind kind) const;
    void setOpenDir(DocKind kind, const QString& folder);
    bool view(DocKind kind) const;                 // ck, mz, idn, hz
    void setCkView(bool on);
    bool ckDmins() const;                          // "0"
    void setCkDmins(bool on);
    bool ckMarked() const;                         // "1"
    void setCkMarked(bool on);
    int cardInsMax() const;                        // 50

    static QString sectionOf(DocKind kind);        // "card", "idn", ...

    // Every key of the file with the value a new office starts from: the settings window's value
    // where it shows one, the readers' default elsewhere. The marker is the stamp the viewing
    // windows fall back to, since an empty one would leave them without a stamp. The share
    // password is not among them: it lives in the credentials file.
    struct Entry {
        QString section;
        QString key;
        QString value;
    };
    QList<Entry> startingEntries() const;
    // Writes every starting entry whose key the file does not have yet; returns how many.
    int fillMissingKeys();

private:
    QString text(const QString& section, const QString& key, const QString& def) const;
    bool flag(const QString& section, const QString& key, const QString& def) const;
    void write(const QString& section, const QString& key, const QString& value);
    void writeFlag(const QString& section, const QString& key, bool on);
    // A text that is no whole number within lo..hi counts as the default.
    int number(const QString& section, const QString& key, int def, int lo, int hi) const;
    QString secret(const QString& key, const QString& def) const;
    void setSecret(const QString& key, const QString& value);

    IniFile& m_ini;
    QString m_appDir;
    QString m_credentialsPath;
};
