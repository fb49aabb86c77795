// nuridoc-setup: prepares a desktop's program folder: a settings file with every key, the
// database with its tables, the officer-in-charge account (its password is asked, never built
// in), the certified-copy footer (issuer, officer's name and telephone) and, with --demo, the
// demo county's reference data.
#include "platform/dberror.h"
#include "platform/inifile.h"
#include "platform/journalfile.h"
#include "platform/koreanqt.h"
#include "shell/archivecheck.h"
#include "shell/archiveoperation.h"
#include "shell/appdir.h"
#include "shell/dbconfig.h"
#include "shell/settings.h"
#include "shell/setup.h"
#include "shell/tmodule.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <cstdio>
#include <iostream>
#include <string>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

// "0600": a file's permission bits as chmod writes them.
QString fileMode(const QString& path)
{
    struct stat st {};
    // A path that stat cannot reach shows as "?" instead of a number, so the caller's message
    // still prints.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("?");
    // Only the low twelve bits (permissions plus setuid, setgid and sticky) are kept and printed
    // in octal, padded to four digits: a mode of 0100600 gives "0600".
    return QString("%1").arg(st.st_mode & 07777, 4, 8, QChar('0'));
}

// Prompts on stderr so that stdout stays free for the --repair and --check reports. Echo is turned
// off only when stdin is a terminal whose settings could be read, so piped input is read as it
// comes. The old settings are put back, and a newline is printed because the user's Enter was not
// echoed. Unlike askLine, the line is not trimmed, so spaces in a password are kept.
QString readHidden(const char* prompt)
{
    std::fprintf(stderr, "%s", prompt);
    std::fflush(stderr);
    termios old{};
    const bool tty = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &old) == 0;
    if (tty) {
        termios quiet = old;
        quiet.c_lflag &= ~ECHO;
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string line;
    // At end of input the string stays empty, which every caller treats as no answer.
    std::getline(std::cin, line);
    if (tty) {
        tcsetattr(STDIN_FILENO, TCSANOW, &old);
        std::fprintf(stderr, "\n");
    }
    return QString::fromStdString(line);
}

// Asked on a terminal only; a script gives the options instead.
QString askLine(const char* prompt)
{
    std::fprintf(stderr, "%s", prompt);
    std::fflush(stderr);
    std::string line;
    std::getline(std::cin, line);
    // Trimmed, so an answer of only spaces counts as empty and the caller's fallback applies.
    return QString::fromStdString(line).trimmed();
}

// The option's value; without it the answer on a terminal, else empty.
QString optionOrAsk(const QCommandLineParser& parser, const QCommandLineOption& option, bool interactive,
                    const char* prompt)
{
    // A set option wins even on a terminal; an option given with an empty value comes back empty
    // and is not asked again.
    if (parser.isSet(option))
        return parser.value(option).trimmed();
    return interactive ? askLine(prompt) : QString();
}

// With --password-stdin, one line is read once, with no prompt and no confirmation. Otherwise
// there are up to three tries, and each needs a non-empty entry typed twice alike. An empty
// result, after three failed tries or from an empty piped line, makes main refuse to create the
// account.
QString askOfficerPassword(bool fromStdin)
{
    if (fromStdin)
        return readHidden("");
    for (int attempt = 0; attempt < 3; ++attempt) {
        const QString first = readHidden("담당관리자 비밀번호: ");
        if (first.isEmpty()) {
            std::fprintf(stderr, "비밀번호를 입력하십시오.\n");
            // An empty entry still uses up one of the three tries.
            continue;
        }
        if (readHidden("비밀번호 확인: ") == first)
            return first;
        std::fprintf(stderr, "비밀번호가 일치하지 않습니다.\n");
    }
    return QString();
}

// The archive roots the settings name, each once: the repair looks through them for leftovers.
QStringList archiveRoots(IniFile& ini)
{
    const Settings settings(ini);
    QStringList roots;
    // Kinds that share a folder yield it once, and kinds with no folder are skipped: three kinds
    // saving to /a, /a and /b give {/a, /b}.
    for (int kind = 0; kind < kDocKindCount; ++kind) {
        const QString root = settings.saveDir(DocKind(kind));
        if (!root.isEmpty() && !roots.contains(root))
            roots << root;
    }
    return roots;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    app.setApplicationName("nuridoc");

    QCommandLineParser parser;
    // The first text a new office reads: Korean, Qt's own lines ("사용법", "옵션") with it.
    speakKorean();
    parser.setApplicationDescription("프로그램 폴더와 설정 파일, 데이터베이스, 담당관리자 계정을 준비합니다.");
    parser.addHelpOption();
    QCommandLineOption appDirOpt("appdir", "프로그램 폴더 (없으면 프로그램이 찾는 폴더).", "dir");
    QCommandLineOption demoOpt("demo", "시연용 군의 기준 자료와 보관 폴더, 예시 스캔 몇 장을 넣습니다.");
    // The default of admin means parser.value(idOpt) below gives admin when the option is absent.
    QCommandLineOption idOpt("officer-id", "담당관리자의 로그인 아이디 (없으면 admin).", "id", "admin");
    QCommandLineOption nameOpt("officer-name", "담당자 이름: 등본에 인쇄됩니다.", "name");
    QCommandLineOption telOpt("officer-tel", "담당자 전화번호: 등본에 인쇄됩니다.", "tel");
    QCommandLineOption issuerOpt("issuer", "등본 하단에 인쇄할 발급기관 (예: 한울도 나래군수).", "text");
    QCommandLineOption stdinOpt("password-stdin", "담당관리자 비밀번호를 표준 입력에서 읽고, 다른 것은 묻지 않습니다.");
    QCommandLineOption repairOpt("repair", "비정상 종료된 프로그램이 남긴 작업을 마치거나 되돌리고, 작업마다 한 줄로 알립니다.");
    QCommandLineOption checkOpt("check", "없는 보관 폴더, 그 안의 링크, 자료 없는 파일과 파일 없는 자료를 나열합니다. 하나라도 있으면 1로 끝납니다.");
    parser.addOptions({appDirOpt, demoOpt, idOpt, nameOpt, telOpt, issuerOpt, stdinOpt, repairOpt, checkOpt});
    parser.process(app);

    // The folder is made absolute and handed on through NURIDOC_APPDIR. Whether that variable is
    // set is what checkSetupFolder is told about an explicit choice.
    if (parser.isSet(appDirOpt))
        qputenv("NURIDOC_APPDIR", QDir(parser.value(appDirOpt)).absolutePath().toUtf8());
    const QString appDir = chosenAppDir();
    const SetupFolderCheck folderCheck = checkSetupFolder(appDir, !qEnvironmentVariableIsEmpty("NURIDOC_APPDIR"),
                                                          geteuid() == 0, QCoreApplication::applicationDirPath());
    // A refusal exits with 2, apart from the 1 used for database and account failures, before any
    // folder or file is created.
    if (!folderCheck.refusal.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(folderCheck.refusal));
        return 2;
    }
    // The demo's folder is its one user's: nobody else is to be let in.
    if (!folderCheck.warning.isEmpty() && !parser.isSet(demoOpt))
        std::fprintf(stderr, "%s\n", qPrintable(folderCheck.warning));
    // The folder is made first so that the settings file can be written into a new one.
    QDir().mkpath(appDir);
    try {
        IniFile ini(appDir + "zovizez.ini");
        if (!ini.readProblem().isEmpty())
            std::fprintf(stderr, "%s\n", qPrintable(ini.readProblem()));
        DbConfig config = DbConfig::fromIni(ini, appDir);
        // Database settings are written only when the file has no engine key, so later runs leave
        // an office's own [database] section as it is.
        if (!ini.hasKey("database", "engine"))
            config.writeTo(ini, appDir);
        Tmodule module;
        if (!module.openDatabase(config)) {
            std::fprintf(stderr, "데이터베이스를 열 수 없습니다. 설정 파일의 [database] 부분과 데이터베이스 서버를 확인하십시오.\n"
                                 "  (%s)\n", qPrintable(module.lastError()));
            return 1;
        }
        JournalFile::setFolder(appDir + "journal/");
        if (parser.isSet(repairOpt) || parser.isSet(checkOpt)) {
            // When both --repair and --check are given, only the repair runs. Its report goes to
            // stdout, one line per item.
            const QStringList lines = parser.isSet(repairOpt) ? ArchiveRecovery::run(module, archiveRoots(ini))
                                                              : ArchiveCheck::problems(module, ini);
            for (const QString& line : lines)
                std::printf("%s\n", qPrintable(line));
            // Gives 0 when there is nothing to report, or for --repair when no line contains the
            // word 실패. Any --check line, or any failed repair, gives 1: a repair reporting two
            // finished operations exits 0.
            return lines.isEmpty() || (parser.isSet(repairOpt) && !lines.join('\n').contains("실패")) ? 0 : 1;
        }
        // Name, telephone and issuer are asked only when stdin is a terminal and --password-stdin
        // is not set, so a scripted run never waits on them.
        const bool interactive = !parser.isSet(stdinOpt) && isatty(STDIN_FILENO);
        const QString officerId = parser.value(idOpt);
        // An existing officer is not replaced and no password is asked. Only the name and
        // telephone of the --officer-id account can be updated, and the run goes on to the demo
        // data and settings.
        if (Setup::hasOfficer(module)) {
            std::fprintf(stderr, "담당관리자 계정이 이미 있습니다.\n");
            if ((parser.isSet(nameOpt) || parser.isSet(telOpt))
                && !Setup::setMemberContact(module, officerId, parser.value(nameOpt).trimmed(),
                                            parser.value(telOpt).trimmed()))
                std::fprintf(stderr, "사용자 '%s'이(가) 없어 이름과 전화번호를 저장하지 않았습니다.\n",
                             qPrintable(officerId));
        } else {
            const QString password = askOfficerPassword(parser.isSet(stdinOpt));
            if (password.isEmpty()) {
                std::fprintf(stderr, "비밀번호가 없어 담당관리자 계정을 만들지 않았습니다.\n");
                return 1;
            }
            // With no option and no answer, the account still gets a non-empty name.
            QString name = optionOrAsk(parser, nameOpt, interactive, "담당자 이름: ");
            if (name.isEmpty())
                name = "담당자";
            const QString tel = optionOrAsk(parser, telOpt, interactive, "담당자 전화번호: ");
            Setup::createOfficer(module, officerId, name, password, tel);
            std::fprintf(stderr, "담당관리자 계정 '%s'을(를) 만들었습니다.\n", qPrintable(officerId));
        }
        // Demo data goes in whenever --demo is given, on a first run or a later one, after the
        // officer step.
        if (parser.isSet(demoOpt)) {
            Setup::addDemoReferenceData(module);
            Setup::prepareDemoFolders(appDir);
        }
        // Re-read so that Settings works from the file as it now stands after the writes above.
        ini.reload();
        Settings settings(ini);
        // The issuer is asked on the first run only; later runs keep the office's text.
        const bool askIssuer = interactive && !ini.hasKey("print", "prtlabel");
        const QString issuer = optionOrAsk(parser, issuerOpt, askIssuer, "등본 발급기관 (예: 한울도 나래군수): ");
        // An empty issuer leaves the footer as it was; a given one is stored with both of
        // setFooter's flags set true.
        if (!issuer.isEmpty())
            settings.setFooter(issuer, true, true);
        // The system id comes from the officer id only when the file has none, so a later run with
        // another --officer-id leaves it unchanged.
        if (!ini.hasKey("public", "systemid"))
            settings.setSystemId(officerId);
        // Run after the footer and system id are set, so defaults fill only keys still absent.
        settings.fillMissingKeys();
        // When closeToOthers reports that it tightened the file, the message shows the resulting
        // mode, for example 0600.
        if (ini.closeToOthers())
            std::fprintf(stderr, "설정 파일 %s 에는 비밀번호가 있어 다른 사용자가 읽을 수 없게 했습니다 (권한 %s).\n",
                         qPrintable(ini.path()), qPrintable(fileMode(ini.path())));
        // These are warnings only: the run still exits 0 with the footer off or with no issuer.
        if (!settings.labelCk())
            std::fprintf(stderr, "등본 하단 표시가 꺼져 있습니다 (환경설정 > 출력 설정).\n");
        else if (settings.prtLabel().isEmpty())
            std::fprintf(stderr, "등본 발급기관이 비어 있습니다: --issuer 또는 환경설정 > 출력 설정에서 입력하십시오.\n");
    } catch (const AppError& e) {
        // An AppError from any step above exits with 1 and its message, and the success line is
        // skipped.
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    // Success goes to stderr like every other message, leaving stdout to the reports.
    std::fprintf(stderr, "준비되었습니다: %s\n", qPrintable(appDir));
    return 0;
}
