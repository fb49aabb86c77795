#pragma once
#include <QDialog>

class QLineEdit;

// The login dialog: id in clear, password masked.
class Tpassmsg : public QDialog {
    Q_OBJECT
public:
    explicit Tpassmsg(QWidget* parent = nullptr);

    void setId(const QString& id);
    QString id() const;
    QString password() const;

private:
    QLineEdit* m_id;
    QLineEdit* m_password;
};
