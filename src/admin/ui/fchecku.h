#pragma once
#include "shell/ui/childwindow.h"

class CodeGrid;
class ListChooser;
class QProgressBar;

// "파일 분석": one of nine counts of the registered documents, chosen and run by "검색", shown in
// one grid that ends with its total and can be exported.
class Tfcheck : public ChildWindow {
    Q_OBJECT
public:
    explicit Tfcheck(const WindowContext& context);

    CodeGrid* results() const { return ygrid; }

    void suiButton18Click();   // run the chosen report

private:
    ListChooser* gubun = nullptr;
    QProgressBar* suiProgressBar = nullptr;
    CodeGrid* ygrid = nullptr;
};
