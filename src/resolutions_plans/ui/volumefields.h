#pragma once
#include <QLineEdit>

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
