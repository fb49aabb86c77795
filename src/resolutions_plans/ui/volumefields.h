#pragma once
#include "resolutions_plans/volumes.h"

#include <QLineEdit>

class QFormLayout;

class ImageViewerPane;

// The masked year ("YYYY") and date ("YYYY-MM-DD") boxes of the volume windows: a blank counts as
// "0", so "0000" is no year and "0000-00-00" no date. Leaving a box with a bad value shows the
// message and takes the focus back, its text selected.
class DigitsMaskBox : public QLineEdit {
    Q_OBJECT
public:
    enum class Kind { Year, Date, ResidentNo };
    DigitsMaskBox(Kind kind, const QString& objectName, QWidget* parent = nullptr);

    QString value() const;   // blanks as "0"
    void setValue(const QString& text);
    // The refusal of leaving the box, or an empty text.
    QString badValueMessage() const;

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    Kind m_kind;
    bool m_refusing = false;
};

// Shows a page file, the wait picture first when the file is larger than 1 MiB.
void showPageFile(ImageViewerPane* viewer, const QString& path);

// A text box taking at most the given number of bytes (a Hangul letter counts two).
QLineEdit* byteLimitedEdit(const QString& name, const QString& hint, int bytes, QWidget* parent);
// Adds a captioned row whose label is the field's buddy.
void addFieldRow(QFormLayout* form, const QString& caption, QWidget* field);

// The replotting-plan volume fields after the year, named prefix + "edate", "zname", "xarea",
// "jbct", "jact", "obct", "oact", with their rows added to the form in that order.
struct PlanVolumeFields {
    DigitsMaskBox* edate = nullptr;
    QLineEdit* zname = nullptr;
    QLineEdit* xarea = nullptr;
    QLineEdit* jbct = nullptr;
    QLineEdit* jact = nullptr;
    QLineEdit* obct = nullptr;
    QLineEdit* oact = nullptr;

    static PlanVolumeFields addTo(QFormLayout* form, const QString& prefix, QWidget* parent);
    QList<QWidget*> order() const { return {edate, zname, xarea, jbct, jact, obct, oact}; }
    // District name, area and counts as typed (the completion date is left to the caller).
    void readInto(Volume& v) const;
    void show(const Volume& v);
};
