/*
 * Runs a private CUPS scheduler for the tests. start() makes the folders under a temporary folder,
 * writes cupsd.conf, cups-files.conf and a PDF PPD, and points libcups at the socket through
 * environment variables. It then launches cupsd in the foreground, waits until lpstat reports it
 * running, adds the queues with lpadmin and sets the default with lpoptions. run() drives the lp
 * tools, while jobs(), waitCompleted() and jobAttributes() ask the scheduler through libcups over
 * the same socket. restart() rewrites the configuration's tail after its "# extra" mark and
 * launches again; stop(), which the destructor calls, ends the process and removes the socket.
 */
#include "cupsserver.h"

#include "sambashare.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cups/cups.h>

namespace {

// A raw PDF printer of 300 and 600 dpi: the document goes to the device as it came (gziptoany
// passes a PDF on unchanged), so the device's file holds the job's PDF.
const char* const kPdfPpd = R"PPD(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "NURIPDF.PPD"
*Manufacturer: "Test"
*Product: "(Test PDF)"
*ModelName: "Test PDF"
*ShortNickName: "Test PDF"
*NickName: "Test PDF"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter2: "application/pdf application/vnd.cups-pdf 0 gziptoany"
*OpenUI *Resolution/Resolution: PickOne
*OrderDependency: 10 AnySetup *Resolution
*DefaultResolution: 300dpi
*Resolution 300dpi/300 DPI: "<</HWResolution[300 300]>>setpagedevice"
*Resolution 600dpi/600 DPI: "<</HWResolution[600 600]>>setpagedevice"
*CloseUI: *Resolution
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageSize
*DefaultImageableArea: A4
*ImageableArea A4/A4: "0 0 595 842"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
)PPD";

// True only when the file opened and every byte was written; a short write counts as a failure,
// which start() reports as an unwritten configuration.
bool writeFile(const QString& path, const QByteArray& text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

} // namespace

CupsServer::~CupsServer()
{
    stop();
}

QString CupsServer::missing()
{
    // The tools are checked in this order and only the first one systemProgram cannot find is
    // reported; the filter named by the PPD's cupsFilter2 line is looked for at its fixed path.
    for (const char* tool : {"cupsd", "lpadmin", "lpoptions", "cupsdisable", "cupsreject"})
        if (systemProgram(tool).isEmpty())
            return QString("%1 is not installed (package cups)").arg(tool);
    if (!QFileInfo::exists("/usr/lib/cups/filter/gziptoany"))
        return "the CUPS filter gziptoany is not installed (package cups)";
    return {};
}

QString CupsServer::start()
{
    // QTemporaryDir could not make its folder, and every other path here lies inside it.
    if (!m_dir.isValid())
        return "no temporary folder";
    const QString d = m_dir.path();
    for (const char* sub : {"conf", "spool", "tmp", "cache", "state", "log", "out", "home"})
        if (!QDir().mkpath(m_dir.filePath(sub)))
            return "cannot make the scheduler's folders";
    // The scheduler writes the device files as its own user.
    QFile::setPermissions(m_dir.filePath("out"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                     | QFileDevice::ReadOther | QFileDevice::WriteOther
                                                     | QFileDevice::ExeOther);
    // The temporary folder gets read and search for others, but no write, so the scheduler's user
    // can reach out/ and the other folders beneath it.
    QFile::setPermissions(d, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                 | QFileDevice::ReadOther | QFileDevice::ExeOther);
    m_port = freeLoopbackPort();
    // A port of 0 is taken as no port found.
    if (!m_port)
        return "no free port";
    const bool written =
        writeFile(m_dir.filePath("conf/cupsd.conf"),
                  QString("Listen 127.0.0.1:%1\nListen %2/sock\nLogLevel warn\nBrowsing No\nWebInterface No\n"
                          "DefaultAuthType None\nMaxJobs 0\nPreserveJobHistory Yes\nPreserveJobFiles Yes\n"
                          "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                          "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                      .arg(m_port)
                      .arg(d)
                      .toUtf8())
        && writeFile(m_dir.filePath("conf/cups-files.conf"),
                     QString("FileDevice Yes\nServerRoot %1/conf\nRequestRoot %1/spool\nTempDir %1/tmp\n"
                             "CacheDir %1/cache\nStateDir %1/state\nErrorLog %1/log/error_log\n"
                             "AccessLog %1/log/access_log\nPageLog %1/log/page_log\n")
                         .arg(d)
                         .toUtf8())
        && writeFile(m_dir.filePath("pdf.ppd"), kPdfPpd);
    if (!written)
        return "cannot write the scheduler's configuration";
    // libcups reads these once, when it is first used.
    qputenv("CUPS_SERVER", m_dir.filePath("sock").toLocal8Bit());
    qputenv("CUPS_SERVERROOT", m_dir.filePath("conf").toLocal8Bit());
    qputenv("HOME", m_dir.filePath("home").toLocal8Bit());
    // launch() returns only once the scheduler answers, so the lpadmin calls that follow reach a
    // running server.
    if (const QString failure = launch(); !failure.isEmpty())
        return failure;
    // The queues are made in order, and the first failure ends start() with lpadmin's output.
    for (const char* queue : {"office", "other"})
        if (const QString failure = addQueue(queue); !failure.isEmpty())
            return "lpadmin: " + failure;
    // run() returns an empty string on success, which is also start()'s success.
    return run("lpoptions", {"-d", "office"});
}

QString CupsServer::addQueue(const QString& queue) const
{
    // -E enables the queue and makes it accept jobs; the device URI is the file output() names for
    // the queue.
    return run("lpadmin", {"-p", queue, "-v", "file://" + output(queue), "-P", m_dir.filePath("pdf.ppd"), "-E"});
}

bool CupsServer::schedulerRuns() const
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // LC_ALL=C keeps lpstat's answer in its untranslated form, so the exact text comparison holds
    // under any locale; other output, or no end within 10 s, counts as not running.
    env.insert("LC_ALL", "C");
    p.setProcessEnvironment(env);
    p.start(systemProgram("lpstat"), {"-r"});
    return p.waitForFinished(10000) && QString::fromLocal8Bit(p.readAll()).trimmed() == "scheduler is running";
}

QString CupsServer::launch()
{
    // cupsd's own output is appended to log/cupsd.out across restarts; -f keeps it in the
    // foreground, so that this QProcess owns it and stop() can end it.
    m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
    m_cupsd.setStandardOutputFile(m_dir.filePath("log/cupsd.out"), QIODevice::Append);
    m_cupsd.start(systemProgram("cupsd"), {"-f", "-c", m_dir.filePath("conf/cupsd.conf"), "-s",
                                           m_dir.filePath("conf/cups-files.conf")});
    if (!m_cupsd.waitForStarted(5000))
        return "cupsd does not start: " + m_cupsd.errorString();
    // Polls every 50 ms for up to 30 s. A scheduler that has exited yields the last 2000 bytes of
    // its error log as the reason, and the socket file alone is not taken as ready: lpstat must
    // also report the scheduler running.
    const QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        // waitForFinished(0) lets Qt take note of an exit while no event loop runs in this wait.
        if (m_cupsd.state() != QProcess::Running || m_cupsd.waitForFinished(0)) {
            QFile log(m_dir.filePath("log/error_log"));
            log.open(QIODevice::ReadOnly);
            return "cupsd ended: " + QString::fromUtf8(log.readAll().right(2000));
        }
        if (QFileInfo::exists(m_dir.filePath("sock")) && schedulerRuns())
            return {};
        QThread::msleep(50);
    }
    return "cupsd does not answer";
}

void CupsServer::stop()
{
    // A scheduler never launched, or already ended, is left alone, so the destructor may always
    // call stop().
    if (m_cupsd.state() == QProcess::NotRunning)
        return;
    // terminate() asks first and gives 10 s; only then is the process killed.
    m_cupsd.terminate();
    if (!m_cupsd.waitForFinished(10000)) {
        m_cupsd.kill();
        m_cupsd.waitForFinished(5000);
    }
    // With the socket file gone, the next launch() waits for the new scheduler's socket instead of
    // finding the old one.
    QFile::remove(m_dir.filePath("sock"));
}

QString CupsServer::restart(const QString& extraConf)
{
    stop();
    QFile conf(m_dir.filePath("conf/cupsd.conf"));
    if (!conf.open(QIODevice::ReadWrite))
        return "cannot read cupsd.conf";
    QByteArray text = conf.readAll();
    // Everything from the "# extra" mark to the end is the previous restart's addition; cutting it
    // keeps additions from piling up, and an empty extraConf restores the text start() wrote.
    const qsizetype extra = text.indexOf("# extra\n");
    if (extra >= 0)
        text.truncate(extra);
    if (!extraConf.isEmpty())
        text += "# extra\n" + extraConf.toUtf8() + '\n';
    // The file is emptied before the new text is written, so a text shorter than the old one
    // leaves no stale tail.
    conf.resize(0);
    conf.write(text);
    conf.close();
    return launch();
}

QString CupsServer::run(const QString& tool, const QStringList& arguments) const
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(systemProgram(tool), arguments);
    // A tool still running after 30 s is killed and reported by name.
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished(1000);
        return tool + " did not finish";
    }
    const QString out = QString::fromLocal8Bit(p.readAll()).trimmed();
    // Success is a normal exit with code 0; otherwise the merged output is the reason, or a
    // generic message when the tool printed nothing.
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        return {};
    return out.isEmpty() ? tool + " failed" : out;
}

QString CupsServer::output(const QString& queue) const
{
    return m_dir.filePath("out/" + queue + ".pdf");
}

QString CupsServer::document(int id) const
{
    // The spool name is d, then the job id in five digits with leading zeros, then -001: job 42
    // gives spool/d00042-001.
    return m_dir.filePath(QString("spool/d%1-001").arg(id, 5, 10, QChar('0')));
}

QList<CupsServer::Job> CupsServer::jobs() const
{
    cups_job_t* list = nullptr;
    // All destinations (nullptr), every user's jobs (0) and finished jobs too; each job's strings
    // are copied into QStrings before cupsFreeJobs releases the list.
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &list, nullptr, 0, CUPS_WHICHJOBS_ALL);
    QList<Job> out;
    for (int i = 0; i < n; ++i)
        out.append({list[i].id, QString::fromUtf8(list[i].dest), QString::fromUtf8(list[i].title),
                    QString::fromUtf8(list[i].format), int(list[i].state)});
    cupsFreeJobs(n, list);
    return out;
}

bool CupsServer::waitCompleted(int id) const
{
    const QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        // IPP job states from canceled upward (canceled, aborted, completed) are final; the first
        // final state ends the wait, and only completed counts as success.
        for (const Job& j : jobs())
            if (j.id == id && j.state >= IPP_JSTATE_CANCELED)
                return j.state == IPP_JSTATE_COMPLETED;
        QThread::msleep(50);
    }
    return false;
}

QMap<QString, QString> CupsServer::jobAttributes(int id) const
{
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const QByteArray uri = QString("ipp://localhost/jobs/%1").arg(id).toUtf8();
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
    // cupsDoRequest consumes the request, so only the response is deleted below.
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    QMap<QString, QString> out;
    // Attributes without a name are skipped. Each value is formatted into a 1024-byte buffer, so
    // longer values come back cut short, and a repeated name keeps its last value.
    for (ipp_attribute_t* a = ippFirstAttribute(response); a; a = ippNextAttribute(response)) {
        if (!ippGetName(a))
            continue;
        char value[1024];
        ippAttributeString(a, value, sizeof value);
        out.insert(QString::fromUtf8(ippGetName(a)), QString::fromUtf8(value));
    }
    ippDelete(response);
    return out;
}
