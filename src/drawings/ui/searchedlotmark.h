#pragma once
#include <QWidget>

class QCheckBox;
class Settings;
struct DrawingDescription;

// " 검색 지번 마커 표기" of the search boxes: whether the searched lot is marked on a drawing as it
// opens, kept in the settings between windows. Only a kind with lot markers shows the box; for
// any other the place stays empty and nothing is marked, so a window never asks which it holds.
class SearchedLotMark : public QWidget {
    Q_OBJECT
public:
    SearchedLotMark(const DrawingDescription& kind, QWidget* parent);

    bool wanted() const;
    void restore(const Settings& settings);
    void keep(Settings& settings) const;

private:
    QCheckBox* marked = nullptr;
};
