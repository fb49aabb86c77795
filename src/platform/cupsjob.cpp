/*
 * Hands a finished PDF to CUPS as one job, and lists the server's printers. Both public calls
 * begin with a Destinations snapshot of the server's printers, freed when it goes out of scope.
 * submitPdf picks a destination from that snapshot and refuses a stopped or non-accepting printer.
 * It then creates the job with only the options the printer supports, streams the file as the
 * job's single document, and cancels the job if the stream breaks. Each failure becomes an
 * AppError: the clerk's message, with libcups's last error text as the detail.
 */
#include "platform/cupsjob.h"

#include "platform/dberror.h"

#include <QFile>
#include <QList>

#include <utility>

#include <cups/cups.h>

namespace CupsJob {

namespace {

constexpr const char* kChooseAgain = "'프린터 변경'에서 출력할 프린터를 고른 뒤 다시 출력하십시오.";

QString lastCupsError()
{
    return QString::fromUtf8(cupsLastErrorString());
}

bool cupsFailed(ipp_status_t status)
{
    // OK up to OK_EVENTS_COMPLETE is the IPP successful range, so ignored or substituted
    // attributes still count as success; anything above counts as a failure.
    return status > IPP_STATUS_OK_EVENTS_COMPLETE;
}

// The server's printers, freed with the list.
struct Destinations {
    int count = 0;
    cups_dest_t* dests = nullptr;
    Destinations()
    {
        // cupsGetDests2 allocates the array; the destructor frees it with the same count, which is
        // why copying is deleted.
        count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
        // No printer and an error: the server did not answer (an empty server answers with none).
        if (count == 0 && cupsFailed(cupsLastError()))
            throw AppError(QString("프린터 서버(CUPS)에 연결할 수 없습니다: %1\n"
                                   "프린터 서버가 켜져 있는지 확인한 뒤 다시 출력하십시오.")
                               .arg(lastCupsError()),
                           lastCupsError());
    }
    ~Destinations() { cupsFreeDests(count, dests); }
    Destinations(const Destinations&) = delete;
    Destinations& operator=(const Destinations&) = delete;
};

QString optionOf(const cups_dest_t* dest, const char* name)
{
    return QString::fromUtf8(cupsGetOption(name, dest->num_options, dest->options));
}

// Why a printer takes no job now, or an empty text when it does.
QString refusal(const cups_dest_t* dest)
{
    const QString message = optionOf(dest, "printer-state-message");
    const QString reasons = optionOf(dest, "printer-state-reasons");
    // The readable state message wins; the reasons keywords are used only when the server sent no
    // message.
    const QString why = !message.isEmpty() ? message : reasons;
    // Not accepting jobs is checked before the stopped state, so a printer that is both reports
    // this one; each case falls back to a fixed text when the server gave neither message nor
    // reasons.
    if (optionOf(dest, "printer-is-accepting-jobs") == "false")
        return why.isEmpty() ? QString("출력을 받지 않음") : why;
    if (optionOf(dest, "printer-state") == QString::number(IPP_PSTATE_STOPPED))
        return why.isEmpty() ? QString("멈춤") : why;
    return {};
}

AppError refused(const QString& printer, const QString& why)
{
    return AppError(QString("프린터 '%1'이(가) 출력을 받지 않습니다: %2\n"
                            "프린터를 켜고 준비되었는지 확인하거나, %3")
                        .arg(printer, why, kChooseAgain),
                    why);
}

// The returned pointer points into all's array, so it is valid only while that Destinations lives.
cups_dest_t* destinationFor(const Destinations& all, const QString& printer)
{
    if (printer.isEmpty()) {
        // With no name, cupsGetDest picks the list's default destination, or null when the server
        // marks none.
        cups_dest_t* dest = cupsGetDest(nullptr, nullptr, all.count, all.dests);
        if (!dest)
            throw AppError(QString("기본 프린터가 정해져 있지 않습니다.\n%1").arg(kChooseAgain));
        return dest;
    }
    cups_dest_t* dest = cupsGetDest(printer.toUtf8().constData(), nullptr, all.count, all.dests);
    if (!dest)
        throw AppError(QString("프린터 '%1'을(를) 찾을 수 없습니다.\n%2").arg(printer, kChooseAgain));
    return dest;
}

// The layout's options as job options, each only where the printer takes that value: a value it
// does not know would have the whole job refused.
int jobOptions(const Options& options, cups_dest_t* dest, cups_dinfo_t* info, cups_option_t** out)
{
    // Kept in a variable so the pointer stored in the list stays valid through the loop; dpi 300
    // gives "300dpi".
    const QByteArray resolution = QByteArray::number(options.dpi) + "dpi";
    const QList<std::pair<const char*, const char*>> wanted{
        {CUPS_MEDIA, CUPS_MEDIA_A4},
        {CUPS_ORIENTATION, options.landscape ? CUPS_ORIENTATION_LANDSCAPE : CUPS_ORIENTATION_PORTRAIT},
        {CUPS_PRINT_COLOR_MODE, options.colour ? CUPS_PRINT_COLOR_MODE_COLOR : CUPS_PRINT_COLOR_MODE_MONOCHROME},
        {"printer-resolution", options.dpi > 0 ? resolution.constData() : nullptr}};
    int n = 0;
    // cupsAddOption grows *out and returns the new count, so *out must start null and be freed
    // with that count; a null value, such as the resolution when dpi is 0, is skipped.
    for (const auto& [name, value] : wanted)
        if (value && cupsCheckDestSupported(CUPS_HTTP_DEFAULT, dest, info, name, value))
            n = cupsAddOption(name, value, n, out);
    return n;
}

// Sends the file as the job's one document; false when it did not arrive whole.
bool sendDocument(cups_dest_t* dest, cups_dinfo_t* info, int job, QFile& file, const QByteArray& name)
{
    if (cupsStartDestDocument(CUPS_HTTP_DEFAULT, dest, info, job, name.constData(), CUPS_FORMAT_PDF, 0, nullptr, 1)
        != HTTP_STATUS_CONTINUE)
        return false;
    bool whole = true;
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(buffer.data(), buffer.size());
        // A read of 0 is end of file; a 150 KiB file goes out as 64, 64 and 22 KiB. A negative
        // read, or a write the server did not take, marks the document partial.
        if (n == 0)
            break;
        if (n < 0 || cupsWriteRequestData(CUPS_HTTP_DEFAULT, buffer.constData(), size_t(n)) != HTTP_STATUS_CONTINUE) {
            whole = false;
            break;
        }
    }
    // The request is finished either way, so that the connection can carry the cancel.
    const ipp_status_t finished = cupsFinishDestDocument(CUPS_HTTP_DEFAULT, dest, info);
    return whole && !cupsFailed(finished);
}

} // namespace

Printers printers()
{
    const Destinations all;
    Printers out;
    for (int i = 0; i < all.count; ++i) {
        // Instances ("printer/instance") are the user's saved option sets of a printer, not printers.
        if (all.dests[i].instance)
            continue;
        const QString name = QString::fromUtf8(all.dests[i].name);
        out.names << name;
        if (all.dests[i].is_default)
            out.defaultName = name;
    }
    return out;
}

int submitPdf(const QString& printer, const QString& pdf, const QString& title, const Options& options)
{
    QFile file(pdf);
    // Opened before the server is asked, so an unreadable file fails without contacting CUPS.
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QString("출력할 문서를 읽을 수 없습니다: %1").arg(pdf), file.errorString());
    const Destinations all;
    cups_dest_t* dest = destinationFor(all, printer);
    const QString name = QString::fromUtf8(dest->name);
    if (const QString why = refusal(dest); !why.isEmpty())
        throw refused(name, why);

    cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest);
    if (!info)
        throw refused(name, lastCupsError());
    cups_option_t* jobOpts = nullptr;
    const int jobOptCount = jobOptions(options, dest, info, &jobOpts);
    const QByteArray titleBytes = title.toUtf8();
    int job = 0;
    const ipp_status_t created =
        cupsCreateDestJob(CUPS_HTTP_DEFAULT, dest, info, &job, titleBytes.constData(), jobOptCount, jobOpts);
    // The options are needed only to create the job, so they are freed at once, whatever the
    // outcome.
    cupsFreeOptions(jobOptCount, jobOpts);
    if (cupsFailed(created) || job <= 0) {
        const QString why = lastCupsError();
        cupsFreeDestInfo(info);
        throw refused(name, why);
    }
    const bool whole = sendDocument(dest, info, job, file, titleBytes);
    cupsFreeDestInfo(info);
    if (!whole) {
        // Read before the cancel, which as a libcups request could replace the last error.
        const QString why = lastCupsError();
        cupsCancelDestJob(CUPS_HTTP_DEFAULT, dest, job);
        throw AppError(QString("프린터 '%1'에 출력 문서를 다 보내지 못해 출력을 취소했습니다: %2\n"
                               "프린터 서버와 연결을 확인한 뒤 다시 출력하십시오.")
                           .arg(name, why),
                       why);
    }
    return job;
}

} // namespace CupsJob
