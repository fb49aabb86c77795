#pragma once
#include <QLineEdit>
#include <QString>

#include <initializer_list>

class QFormLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

// The field kinds every window builds the same way, made in one place so that their rules
// (captions that name their fields, widths in CP949 bytes, the year typing rule) cannot drift
// apart between windows.
namespace FormKit {

// The given widgets side by side in one row of a form (a missing one is left out).
QHBoxLayout* inRow(std::initializer_list<QWidget*> widgets);

// A push button with its object name, caption and, when given, hint.
QPushButton* button(const QString& name, const QString& caption, QWidget* parent, const QString& hint = {});

// The "닫기" button: a click closes window (the button sits in parent, the window itself unless
// given), so the window's own closing rules run as they do for the title bar's close.
QPushButton* closeButton(const QString& name, QWidget* window, QWidget* parent = nullptr);

// A caption label for field: the label is the field's buddy (its accelerator and a click on it
// reach the field) and, unless the field is already named, the caption without its closing
// colon becomes the field's accessible name, so a screen reader names the field.
QLabel* captionFor(const QString& caption, QWidget* field);
// captionFor, added to the form as a row.
QLabel* addCaptionedRow(QFormLayout* form, const QString& caption, QWidget* field);

// A text box holding at most the given number of CP949 bytes (a Hangul syllable takes two):
// typing or pasting past the width is refused.
QLineEdit* byteLimitedEdit(const QString& name, int bytes, QWidget* parent, const QString& hint = {});

// A text box that only shows what the window puts in it (a picked folder or file), named for
// a screen reader since no caption stands beside it.
QLineEdit* shownText(const QString& name, const QString& accessibleName, QWidget* parent);

} // namespace FormKit

// An edit that may refuse to be left: when badValueMessage() is not empty on leaving, the
// message is shown and the focus comes back with the text selected.
class CheckedLeaveEdit : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

    // Whether leaving is checked at all.
    void setCheckedOnLeave(bool on) { m_checked = on; }
    // The refusal of leaving the box, or an empty text.
    virtual QString badValueMessage() const { return {}; }

protected:
    // What leaving makes of the text before it is checked.
    virtual void settle() {}
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool m_checked = true;
    bool m_refusing = false;
};

// The year box of every window: four characters, digits or blanks, starting at the current year.
// After every change each blank becomes "0" (so "0000" means no year, and a typed blank never
// stays) and the caret stands after the last blank replaced. Checked on leaving only where the
// window asks for it (setCheckedOnLeave), with the usual year refusal.
//
// A masked box stands for four digit places: the places not typed are blanks too, so leaving
// "19" gives "1900" before the year is checked.
class YearBox : public CheckedLeaveEdit {
    Q_OBJECT
public:
    YearBox(const QString& name, QWidget* parent, bool checkedOnLeave = false);

    void setMasked(bool masked) { m_masked = masked; }
    QString value() const;
    void setValue(const QString& year) { setText(year); }
    QString badValueMessage() const override;

protected:
    void settle() override;

private:
    void zeroBlanks();

    bool m_masked = false;
};
