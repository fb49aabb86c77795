#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class Settings;
struct ViewerHostConfig;

// The hand-over of a drawing to the CAD program. The drawing, a key-in script and the macro
// project go into fixed files "ParzLink01.*" of a private folder of the user (cadLinkFolder(),
// mode 0700, never a shared or system folder); the CAD program named in [public] msurl is then
// started with "-s" and the script's path as its one argument. The program is started with an
// argument list, never through a shell, and left alone: nothing waits for it.
namespace CadLink {

// The fixed files in the private folder.
struct Files {
    QString folder;          // with a trailing separator
    QString image;           // ParzLink01.jpg: byte copy of the stored file, whatever its format
    QString worldFile;       // ParzLink01.jgw: never written, only deleted
    QString script;          // ParzLink01.txt: the key-in script
    QString macroProject;    // ParzLink01.mvba: byte copy of Lib/ParzLink01.mvba
};
Files files();

// The key-in script: it loads the macro project and runs its macro; two lines joined by CR LF,
// no line break after the second, in the system's encoding.
QByteArray CadLinkScript(const Files& files);

// The one argument the CAD program gets: "-s" directly followed by the script's path.
QStringList programArguments(const Files& files);

// Makes the private folder (mode 0700) or checks the one there: a folder of this user, not a
// link, open to no one else. Returns its path. Throws AppError when it cannot be trusted.
QString preparedFolder();

// Deletes the four fixed files where they exist (a viewing window's close, the program's end).
void DeleteCadLinkFiles();

inline const QString kNotSetMessage =
    QStringLiteral("MicroStation 실행파일이 설정되지 않았습니다! 환경설정을 확인하십시오.");
inline const QString kProgramMissingMessage =
    QStringLiteral("MicroStation 실행파일을 찾을 수 없습니다! 환경설정을 확인하십시오.");

// The texts of one viewing window.
struct Texts {
    QString question;
    QString notFound;            // the drawing or sheet is missing
    QString attachmentNotFound;  // the survey drawing view with an attachment shown
    bool operator==(const Texts&) const = default;

    // The texts about a drawing kind ("세부측량원도"); with attachments, also the text for a
    // missing attachment.
    static Texts about(const QString& drawing, bool attachments = false);
    // The texts a window's viewer values carry; throws AppError for a window without the link.
    static Texts of(const ViewerHostConfig& host);
};

// Starts a program with an argument list and returns whether it started. Tests put a stand-in
// here so that no program is started; an empty function restores the real starter.
using Starter = std::function<bool(const QString& program, const QStringList& arguments)>;
void setStarter(Starter starter);

// The path of the program msurl names: an executable file, or a program name found on the
// search path; empty when there is none.
QString resolveProgram(const QString& msurl);

enum class Outcome { Started, NotSet, ProgramMissing, SourceMissing };

// The hand-over after the user's Yes: checks the setting, writes the script and the macro
// project copy, copies the source and starts the program. With the setting missing or naming
// no program no file is touched; with the source missing the script and project stay and
// nothing starts. Throws AppError when a file cannot be written (the image copy included, so
// the program never opens an older drawing that was left there).
Outcome handOver(const Settings& settings, const QString& appDir, const QString& source);

// The button "MicroStation으로 보내기" of a viewing window.
struct Click {
    bool rowSelected = false;  // the selected row of the drawing list has a first column
    bool pageEmpty = true;     // the view shows no page
    QString source;            // archive root + folder + stored name of the drawing or attachment
    bool attachment = false;   // the survey drawing view shows an attachment
};

// Asks the window's question and hands the drawing over, telling the user what went wrong.
void CadLinkClick(const Texts& texts, const Click& click, const Settings& settings, const QString& appDir);

} // namespace CadLink
