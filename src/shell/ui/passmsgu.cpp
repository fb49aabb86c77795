/*
 * Builds the modal login dialog: an id field and a masked password field in a form, with OK and
 * Cancel wired to accept and reject. setId prepares the fields before the dialog is shown, and
 * id() and password() read them after it closes.
 */
#include "shell/ui/passmsgu.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tpassmsg::Tpassmsg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("사용자 로그인");
    setObjectName("passmsg");

    m_id = new QLineEdit(this);
    m_id->setObjectName("Password_id");
    m_password = new QLineEdit(this);
    m_password->setObjectName("Password_pass");
    m_password->setEchoMode(QLineEdit::Password);

    auto* form = new QFormLayout;
    auto* idLabel = new QLabel("아이디:", this);
    idLabel->setBuddy(m_id);
    auto* passLabel = new QLabel("비밀번호:", this);
    passLabel->setBuddy(m_password);
    form->addRow(idLabel, m_id);
    form->addRow(passLabel, m_password);

    auto* buttons = new QDialogButtonBox(this);
    // OK is the default button, so pressing Enter in either field accepts.
    buttons->addButton("OK", QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void Tpassmsg::setId(const QString& id)
{
    m_id->setText(id);
    // Any earlier password is cleared. Focus goes to the password when an id is already known,
    // else to the id field.
    m_password->clear();
    (id.isEmpty() ? m_id : m_password)->setFocus();
}

QString Tpassmsg::id() const
{
    return m_id->text();
}

QString Tpassmsg::password() const
{
    return m_password->text();
}
