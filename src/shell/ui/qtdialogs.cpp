#include "shell/ui/qtdialogs.h"

#include "shell/apptitle.h"
#include "shell/filepicking.h"
#include "shell/ui/passmsgu.h"
#include "shell/ui/picturepreview.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace {
QWidget* parentWindow()
{
    return QApplication::activeWindow();
}

// Qt's own file dialog rather than the desktop's: its filters match without regard to case
// (scanners write ".JPG" as often as ".jpg") on every desktop, and it can carry the preview.
QString pickFile(const QString& caption, const QString& folder, const QString& filter, bool preview)
{
    QFileDialog dialog(parentWindow(), caption, FilePicking::startFolder(folder), FilePicking::qtNameFilters(filter));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (preview)
        addPicturePreview(&dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

// A suggestion without a folder of its own is placed in the user's home.
QString suggestedPath(const QString& suggested)
{
    const QFileInfo info(suggested);
    const QString folder = QDir::isAbsolutePath(suggested) ? info.absolutePath() : QString();
    return QDir(FilePicking::startFolder(folder)).filePath(info.fileName());
}
} // namespace

void QtDialogs::message(const QString& text)
{
    QMessageBox::information(parentWindow(), kApplicationTitle, text);
}

void QtDialogs::information(const QString& text, const QString& caption)
{
    QMessageBox::information(parentWindow(), caption, text);
}

bool QtDialogs::question(const QString& text, const QString& caption)
{
    // An information box with Yes and No, Yes first and the default, as the office's staff
    // have always confirmed a change with Enter.
    QMessageBox box(QMessageBox::Information, caption, text, QMessageBox::Yes | QMessageBox::No, parentWindow());
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

void QtDialogs::error(const QString& text)
{
    QMessageBox::critical(parentWindow(), kApplicationTitle, text);
}

bool QtDialogs::login(QString& id, QString& password)
{
    Tpassmsg dialog(parentWindow());
    dialog.setId(id);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    id = dialog.id();
    password = dialog.password();
    return true;
}

QString QtDialogs::openFile(const QString& caption, const QString& folder, const QString& filter)
{
    return pickFile(caption, folder, filter, false);
}

QString QtDialogs::openPicture(const QString& caption, const QString& folder, const QString& filter)
{
    return pickFile(caption, folder, filter, true);
}

QString QtDialogs::saveFile(const QString& caption, const QString& suggested, const QString& filter)
{
    return QFileDialog::getSaveFileName(parentWindow(), caption, suggestedPath(suggested),
                                        FilePicking::qtNameFilters(filter));
}

QString QtDialogs::folder(const QString& caption, const QString& start)
{
    // Qt's own dialog here too: the desktop's chooser sees a folder on the share by the share's
    // address and not as the folder under the mount point, so a folder made there in it is not
    // found again. Links keep their names: a folder picked under the mount point stays under it.
    QFileDialog dialog(parentWindow(), caption, FilePicking::startFolder(start));
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    dialog.setFileMode(QFileDialog::Directory);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}
