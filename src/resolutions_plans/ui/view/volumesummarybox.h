#pragma once
#include "shell/ui/panel.h"

#include <QPlainTextEdit>

class QBoxLayout;
class ViewedVolume;

// The summary of the open volume ("면적:", "필지:", "소유자:", "비고:") in the reading window, for a
// kind that keeps one; it shows each volume as it opens and keeps the last one shown until then.
// The panel base is named from the top, since a frame calls one of its shapes Panel.
class VolumeSummaryBox : public QPlainTextEdit, public ::Panel {
    Q_OBJECT
public:
    // The box put into column where the volume's kind has a summary; nothing elsewhere.
    static void place(const ViewedVolume& volume, QBoxLayout* column, QWidget* parent);

    // Drawn in the column without a frame of its own.
    QString caption() const override { return {}; }
    // The design's empty lines.
    void clear() override;

private:
    VolumeSummaryBox(const ViewedVolume& volume, QWidget* parent);
};
