/*
 * Builds the worker registration-status window: target and worker choosers, two masked date edits
 * whose calendar buttons share one hidden calendar, a search button, a progress bar and a result
 * grid with export. FormCreate fills both dates with today and the worker chooser with either the
 * logged-in member alone or every worker from WorkerStatus. Each chooser item carries the member
 * code. A search reads the two dates through WorkerStatus::readRange, refuses an end date before
 * the start date, and shows the per-day rows that WorkerStatus::dayRows returns for the chosen
 * code.
 */
#include "admin/ui/inslistu.h"

#include "admin/ui/reportgrid.h"
#include "admin/workerstatus.h"
#include "shell/dialogs.h"
#include "shell/p8_lib.h"
#include "shell/tmodule.h"
#include "shell/ui/childwindow.h"
#include "shell/ui/codegrid.h"
#include "shell/ui/enterorder.h"
#include "shell/ui/formkit.h"
#include "shell/ui/guard.h"
#include "shell/ui/listchooser.h"

#include <QCalendarWidget>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// One format is used both for writing today's date and for writing a calendar pick back into an
// edit.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

QLineEdit* dateEdit(const QString& name, const QString& hint, const QString& caption, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    // "!0000-!90-90": four digits, then month and day of one or two digits.
    e->setInputMask("9999-09-09;_");
    e->setToolTip(hint);
    e->setAccessibleName(caption);
    return e;
}

using FormKit::button;

// The button beside a date edit that opens the calendar for it.
QToolButton* calendarButton(const QString& name, const QString& caption, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setArrowType(Qt::DownArrow);
    b->setAccessibleName(caption + " 달력");
    return b;
}

} // namespace

Tinslist::Tinslist(const WindowContext& context) : ChildWindow(context, "inslist", "작업자 등록 현황 조회")
{
    auto* conditions = new QGroupBox("등록 현황 조회", this);
    xlist = new ListChooser("xlist", conditions);
    xlist->fill({"측량결과도", "면적측정부"});
    auto* targetLabel = FormKit::captionFor("조회 대상 :", xlist);
    gubun = new ListChooser("gubun", conditions);
    gubun->setAccessibleName("등록자");
    m1_dt = dateEdit("m1_dt", "시작 접수일자", "시작 등록일자", conditions);
    m2_dt = dateEdit("m2_dt", "끝 접수일자", "끝 등록일자", conditions);
    auto* dateLabel = FormKit::captionFor("조회 일자 :", m1_dt);
    auto* startCalendar = calendarButton("suiButton15", "시작 등록일자", conditions);
    connect(startCalendar, &QToolButton::clicked, this, guard([this] { suiButton15Click(); }));
    auto* endCalendar = calendarButton("suiButton16", "끝 등록일자", conditions);
    connect(endCalendar, &QToolButton::clicked, this, guard([this] { suiButton16Click(); }));
    // One calendar serves both date edits; CalendarTarget records which edit it writes back to.
    Calendar1 = new QCalendarWidget(this);
    Calendar1->setObjectName("Calendar1");
    // With a custom context menu, a right-click emits customContextMenuRequested, which writes the
    // selected date back and hides the calendar.
    Calendar1->setContextMenuPolicy(Qt::CustomContextMenu);
    Calendar1->hide();
    connect(Calendar1, &QWidget::customContextMenuRequested, this, guard([this] { Calendar1ContextPopup(); }));
    auto* search = button("suiButton18", "검색", conditions);
    connect(search, &QPushButton::clicked, this, guard([this] { suiButton18Click(); }));
    ingbar = percentBar("ingbar", conditions);

    auto* conditionColumn = new QVBoxLayout(conditions);
    auto* whoRow = new QHBoxLayout;
    whoRow->addWidget(targetLabel);
    whoRow->addWidget(xlist);
    whoRow->addWidget(gubun);
    whoRow->addStretch(1);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(dateLabel);
    dateRow->addWidget(new QLabel("시작 등록일자", conditions));
    dateRow->addWidget(m1_dt);
    dateRow->addWidget(startCalendar);
    dateRow->addWidget(new QLabel("~", conditions));
    dateRow->addWidget(new QLabel("끝 등록일자", conditions));
    dateRow->addWidget(m2_dt);
    dateRow->addWidget(endCalendar);
    dateRow->addWidget(search);
    dateRow->addWidget(ingbar, 1);
    conditionColumn->addLayout(whoRow);
    conditionColumn->addLayout(dateRow);
    conditionColumn->addWidget(Calendar1, 0, Qt::AlignLeft);

    auto* resultPanel = new QGroupBox("분석된 등록 현황", this);
    ygrid = new CodeGrid("ygrid", "분석된 등록 현황",
                         {"등록자", "등록일자", "등록시간", "면(합계)", "필지(합계)", "초과금액", "합계금액"}, resultPanel);
    (new QVBoxLayout(resultPanel))->addWidget(ygrid);


    auto* layout = new QVBoxLayout(this);
    layout->addWidget(conditions);
    layout->addWidget(resultPanel, 1);
    layout->addLayout(exportAndCloseStrip(this, ygrid));
    resize(860, 640);

    auto* enter = new EnterOrder(this);
    // Enter moves from the start date to the end date and then to the search button.
    enter->add({m1_dt, m2_dt, search});
    // Masked boxes turn every blank into "0" when left.
    for (QLineEdit* e : {m1_dt, m2_dt})
        connect(e, &QLineEdit::editingFinished, this, [e] { e->setText(dateText(e)); });
    guarded([this] { FormCreate(); });
}

void Tinslist::FormCreate()
{
    const QString today = QDate::currentDate().toString(kDateFormat);
    m1_dt->setText(today);
    m2_dt->setText(today);
    gubun->clear();
    const MainState* main = ChildWindow::stateOf(this);
    Tmodule& m = module();
    // The items carry the member codes, so that two members of the same name stay apart.
    if (!main || main->LoginPower != 0) {
        const QString id = main ? main->LoginId : QString();
        gubun->addItem(P8_Lib::MemberNameOfId(m, id), main ? main->LoginCode : 0);
    } else {
        for (const WorkerStatus::Worker& w : WorkerStatus::workers(m))
            gubun->addItem(w.name, w.code);
    }
    // The first item is chosen, or none (-1) when the list is empty.
    gubun->setCurrentIndex(gubun->count() > 0 ? 0 : -1);
}

QString Tinslist::dateText(const QLineEdit* edit)
{
    // displayText includes the mask's blanks, so an untouched edit gives "0000-00-00", the value
    // openCalendar checks for.
    return edit->displayText().replace('_', '0').replace(' ', '0');
}

void Tinslist::openCalendar(QLineEdit* target)
{
    const QDate today = QDate::currentDate();
    // The calendar can go at most 1825 days past today, about five years.
    Calendar1->setMaximumDate(today.addDays(1825));
    CalendarTarget = target->objectName();
    const QString shown = dateText(target);
    // A fully blank edit opens the calendar on today; any other text goes through
    // WorkerStatus::dateOfText.
    Calendar1->setSelectedDate(shown == "0000-00-00" ? today : WorkerStatus::dateOfText(shown));
    Calendar1->show();
}

void Tinslist::suiButton15Click()
{
    openCalendar(m1_dt);
}

void Tinslist::suiButton16Click()
{
    openCalendar(m2_dt);
}

void Tinslist::Calendar1ContextPopup()
{
    // The edit is found by its object name. If none matches, nothing is written, but the calendar
    // still hides.
    if (auto* target = findChild<QLineEdit*>(CalendarTarget))
        target->setText(Calendar1->selectedDate().toString(kDateFormat));
    Calendar1->hide();
}

void Tinslist::suiButton18Click()
{
    using Outcome = WorkerStatus::DateRange::Outcome;
    const WorkerStatus::DateRange range = WorkerStatus::readRange(dateText(m1_dt), dateText(m2_dt));
    // When readRange reports Nothing, the search ends without a message.
    if (range.outcome == Outcome::Nothing)
        return;
    if (range.outcome == Outcome::EndBeforeStart) {
        Dialogs::current().message("시작 접수일자가 끝 접수일자보다 후입니다! 확인하십시오.");
        EnterOrder::focusField(m1_dt, true);
        return;
    }
    const QList<ReportRow> rows =
        WorkerStatus::dayRows(module(), gubun->currentData().toInt(), gubun->currentText(), range.from,
                              range.to, [this](int percent) { ingbar->setValue(percent); });
    if (rows.isEmpty()) {
        Dialogs::current().message("조회할 데이터가 존재하지 않습니다.");
        return;
    }
    // The seven alignments follow the seven grid headings: the worker name and date are centred,
    // the time is left-aligned and the four totals are right-aligned.
    showReportRows(ygrid, rows, QColor(),
                   {Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignLeft, Qt::AlignRight, Qt::AlignRight,
                    Qt::AlignRight, Qt::AlignRight});
}
