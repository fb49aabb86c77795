#pragma once
#include <QString>
#include <QStringList>

// The hand-off of a finished print to CUPS: the program writes each print's PDF itself and sends
// that file whole, as one job, to the printer the clerk chose. The server is the one libcups is
// pointed at (CUPS_SERVER or the desktop's client.conf; the local scheduler by default), the
// default printer the one `lpoptions -d` set for the user.
namespace CupsJob {

struct Printers {
    QStringList names;
    QString defaultName;        // empty when none is set
};

// The printers of the server. Throws AppError when the server does not answer.
Printers printers();

// The job options the layouts set, as IPP job attributes.
struct Options {
    bool landscape = false;
    bool colour = false;
    int dpi = 0;                // 0: the printer's own resolution
};

// Sends the PDF file as one job titled title to printer (empty: the default printer) and returns
// the job's id. Throws AppError with the clerk's message when the server does not answer, the
// printer is unknown, stopped or refuses jobs, or the file does not arrive whole; a job already
// made is cancelled then, so nothing half-sent prints.
int submitPdf(const QString& printer, const QString& pdf, const QString& title, const Options& options);

} // namespace CupsJob
