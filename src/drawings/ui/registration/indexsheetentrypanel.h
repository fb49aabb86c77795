#pragma once
#include "shell/ui/panel.h"

#include <QWidget>

class QLineEdit;
struct RegistrationView;

// "색인표" of the drawing registration window: an index sheet picked, shown, and registered
// under the number of its volume. The picked file is kept as its path; the two boxes only show it.
class IndexSheetEntryPanel : public QWidget, public Panel {
    Q_OBJECT
public:
    // Over the registration window's picker of scans and its viewer, where a picked sheet is
    // shown at the zoom the clerk had; a registered sheet goes into archiveRoot.
    IndexSheetEntryPanel(RegistrationView& view, QString archiveRoot, QWidget* parent);

    QString caption() const override { return "색인표"; }
    // Nothing picked, the volume number back at "0".
    void clear() override;

    void PickIndexSheetFile();   // suiButton17
    void RegisterIndexSheet();   // suiButton18

private:
    RegistrationView& m_view;
    QString m_archiveRoot;
    QString m_picked;
    QLineEdit* pathname3 = nullptr;
    QLineEdit* imgname3 = nullptr;
    QLineEdit* idxno = nullptr;
};
