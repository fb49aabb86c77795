#pragma once
#include <QPlainTextEdit>

class QBoxLayout;
class ViewedVolume;

// The summary of the open volume ("면적:", "필지:", "소유자:", "비고:") in the reading window, for a
// kind that keeps one; it shows each volume as it opens and keeps the last one shown until then.
class VolumeSummaryBox : public QPlainTextEdit {
    Q_OBJECT
public:
    // The box put into column where the volume's kind has a summary; nothing elsewhere.
    static void place(const ViewedVolume& volume, QBoxLayout* column, QWidget* parent);

private:
    VolumeSummaryBox(const ViewedVolume& volume, QWidget* parent);
};
