#include "resolutions_plans/ui/volumefields.h"

#include "shell/dialogs.h"
#include "shell/p8_lib.h"
#include "shell/ui/enterorder.h"
#include "shell/ui/guard.h"
#include "viewer/ui/imageviewerpane.h"

#include <QTimer>

DigitsMaskBox::DigitsMaskBox(Kind kind, const QString& objectName, QWidget* parent) : QLineEdit(parent), m_kind(kind)
{
    setObjectName(objectName);
    switch (kind) {
    case Kind::Year:
        setInputMask("9999");
        setToolTip("시행 연도 4자리");
        break;
    case Kind::Date:
        setInputMask("9999-99-99");
        setToolTip("준공 일자 8자리");
        break;
    case Kind::ResidentNo:
        setInputMask("999999-9999999");
        setToolTip("주민등록번호 13자리");
        setText("000000-0000000");
        break;
    }
}

QString DigitsMaskBox::value() const
{
    return displayText().replace(' ', '0');
}

void DigitsMaskBox::setValue(const QString& text)
{
    setText(text);
}

QString DigitsMaskBox::badValueMessage() const
{
    const QString v = value();
    if (m_kind == Kind::ResidentNo)
        return QString();
    if (m_kind == Kind::Year)
        return P8_Lib::IsBadYear(v) ? "잘못된 연도 형식입니다! 확인하십시오." : QString();
    return v != "0000-00-00" && P8_Lib::IsBadDashedDate(v) ? "잘못된 일자 형식입니다! 확인하십시오." : QString();
}

void DigitsMaskBox::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    setText(value());
    if (m_refusing)
        return;
    const QString message = badValueMessage();
    if (message.isEmpty())
        return;
    m_refusing = true;
    Dialogs::current().message(message);
    EnterOrder::focusField(this, true);
    m_refusing = false;
}

void showPageFile(ImageViewerPane* viewer, const QString& path)
{
    if (P8_Lib::FileSizeOf(path) > 1048576)
        viewer->ShowWaitPicture();
    viewer->ShowFile(path);
}
