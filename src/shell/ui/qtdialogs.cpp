#include "shell/ui/qtdialogs.h"

#include "shell/apptitle.h"
#include "shell/ui/passmsgu.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace {
QWidget* parentWindow()
{
    return QApplication::activeWindow();
}
}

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
    return QFileDialog::getOpenFileName(parentWindow(), caption, folder, filter);
}

QString QtDialogs::saveFile(const QString& caption, const QString& suggested, const QString& filter)
{
    return QFileDialog::getSaveFileName(parentWindow(), caption, suggested, filter);
}

QString QtDialogs::folder(const QString& caption, const QString& start)
{
    return QFileDialog::getExistingDirectory(parentWindow(), caption, start);
}
