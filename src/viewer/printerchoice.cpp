/*
 * Makes a printer the user's default by running lpoptions -d with the name as a separate argument.
 * A Runner set through setRunner is used when present, otherwise runProcess. A bad name or a
 * nonzero result throws AppError carrying the command's output.
 */
#include "viewer/printerchoice.h"

#include "platform/dberror.h"

#include <QProcess>

namespace PrinterChoice {

namespace {

int runProcess(const QString& program, const QStringList& arguments, QString* output)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    // Gives up after 5 s to start or 15 s to finish; a hung command is killed and counted as -1.
    if (!p.waitForStarted(5000))
        return -1;
    if (!p.waitForFinished(15000)) {
        p.kill();
        p.waitForFinished(1000);
        return -1;
    }
    if (output)
        *output = QString::fromLocal8Bit(p.readAll()).trimmed();
    // A crash counts as -1, so only a normal exit with code 0 passes makeDefault.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

Runner& runner()
{
    // Empty until setRunner; an empty std::function tests false, which selects runProcess.
    static Runner r;
    return r;
}

} // namespace

void setRunner(Runner r)
{
    runner() = std::move(r);
}

void makeDefault(const QString& printerName)
{
    // A name that starts like an option would be read as one; CUPS names never do.
    if (printerName.isEmpty() || printerName.startsWith('-'))
        throw AppError(QString("프린터 이름이 올바르지 않습니다: %1").arg(printerName));
    QString output;
    const QStringList arguments{"-d", printerName};
    const int rc = runner() ? runner()("lpoptions", arguments, &output) : runProcess("lpoptions", arguments, &output);
    if (rc != 0)
        throw AppError(QString("기본 프린터를 바꿀 수 없습니다: %1\n%2").arg(printerName, output));
}

} // namespace PrinterChoice
