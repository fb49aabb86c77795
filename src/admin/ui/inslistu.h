#pragma once
#include "shell/ui/childwindow.h"

class CodeGrid;
class ListChooser;
class QCalendarWidget;
class QLineEdit;
class QProgressBar;

// "작업자 등록 현황 조회": per day, the survey drawings one worker registered in a range of
// registration dates, with the day's pages, lots and pay. The officer in charge chooses any
// worker; everyone else sees only himself.
class Tinslist : public ChildWindow {
    Q_OBJECT
public:
    explicit Tinslist(const WindowContext& context);

    CodeGrid* results() const { return ygrid; }

    void suiButton15Click();   // calendar for the start date
    void suiButton16Click();   // calendar for the end date
    void Calendar1ContextPopup();
    void suiButton18Click();   // search

private:
    void FormCreate();
    void openCalendar(QLineEdit* target);
    // A date edit's text with every blank turned into "0".
    static QString dateText(const QLineEdit* edit);

    QString CalendarTarget;

    ListChooser* xlist = nullptr;
    ListChooser* gubun = nullptr;
    QLineEdit* m1_dt = nullptr;
    QLineEdit* m2_dt = nullptr;
    QCalendarWidget* Calendar1 = nullptr;
    QProgressBar* ingbar = nullptr;
    CodeGrid* ygrid = nullptr;
};
