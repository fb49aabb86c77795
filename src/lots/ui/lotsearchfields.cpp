/*
 * Builds a lot search block inside a form on its own widget and steps through lots when an arrow
 * is pressed. The block holds optional before/after radios, a region picker, an optional "산" box,
 * main and sub-number edits, and two arrow buttons. The constructor takes its fields from
 * LotFields::build, so every caller gets the same field names and wiring. A step reads the picker
 * and the number boxes and passes them, with the config's source and rules, to LotStep::step. It
 * writes the returned numbers back, then either refuses through refuseEntry or emits lotReached()
 * when a lot was found.
 */
#include "lots/ui/lotsearchfields.h"

#include "lots/ui/regionpicker.h"
#include "shell/ui/guard.h"
#include "shell/ui/listchooser.h"
#include "shell/ui/refuseentry.h"
#include "shell/ui/formkit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

namespace {

// The id given here is what checkedId() returns, and afterSide() compares it with 1.
QRadioButton* sideRadio(QButtonGroup* group, int id, const QString& text, const QString& name, QWidget* parent)
{
    auto* b = new QRadioButton(text, parent);
    b->setObjectName(name);
    group->addButton(b, id);
    return b;
}

} // namespace

// The QObject is parented to the window, so it lives as long as the window; the config is kept
// because stepLot reads its source, rules and kindCheck on every press.
LotSearchFields::LotSearchFields(Tmodule& module, QWidget* window, QWidget* parent, LotSearchConfig config)
    : QObject(window), m_module(module), m_window(window), m_config(std::move(config))
{
    const LotSearchConfig& c = m_config;
    // An empty caption gives a plain widget instead of a titled group box.
    m_widget = c.caption.isEmpty() ? new QWidget(parent) : new QGroupBox(c.caption, parent);
    m_form = new QFormLayout(m_widget);
    if (!c.sideGroupName.isEmpty()) {
        m_sides = new QButtonGroup(window);
        // Button 0 starts checked, so afterSide() is false until the user picks button 1.
        sideRadio(m_sides, 0, c.beforeText, c.sideGroupName + "0", m_widget)->setChecked(true);
        sideRadio(m_sides, 1, c.afterText, c.sideGroupName + "1", m_widget);
        m_form->addRow(FormKit::inRow({m_sides->button(0), m_sides->button(1)}));
    }
    const LotFields lot = LotFields::build(module, window, c.prefix, c.sanName, m_widget, c.wholeNumbers);
    m_region = lot.region;
    m_san = lot.san;
    m_main = lot.main;
    m_sub = lot.sub;
    auto* up = lotArrowButton("SuiArrowButton1", Qt::UpArrow, c.upHint, m_widget);
    auto* down = lotArrowButton("SuiArrowButton2", Qt::DownArrow, c.downHint, m_widget);
    // Hidden arrows stay connected, so a click that reaches them only emits arrowPressed and never
    // steps.
    if (!c.steps) {
        connect(up, &QToolButton::clicked, this, &LotSearchFields::arrowPressed);
        connect(down, &QToolButton::clicked, this, &LotSearchFields::arrowPressed);
        up->hide();
        down->hide();
    } else {
        connect(up, &QToolButton::clicked, this, guard([this] { StepToHigherLot(); }));
        connect(down, &QToolButton::clicked, this, guard([this] { StepToLowerLot(); }));
    }

    auto* regionLabel = new QLabel("지역 :", m_widget);
    regionLabel->setBuddy(m_region->township());
    m_form->addRow(regionLabel, FormKit::inRow({m_region->township(), m_region->village()}));
    auto* lotLabel = new QLabel("지번 :", m_widget);
    lotLabel->setBuddy(m_main);
    // The row is kept so that addToLotRow can append widgets after the down arrow.
    m_lotRow = FormKit::inRow({m_san, m_main, new QLabel("-", m_widget), m_sub, up, down});
    m_form->addRow(lotLabel, m_lotRow);
}

void LotSearchFields::addToLotRow(QWidget* widget)
{
    m_lotRow->addWidget(widget);
}

bool LotSearchFields::afterSide() const
{
    return m_sides && m_sides->checkedId() == 1;
}

bool LotSearchFields::forest() const
{
    return m_san && m_san->isChecked();
}

void LotSearchFields::stepLot(bool higher)
{
    // Without a kindCheck, a default-constructed CheckResult goes to the step.
    const CheckResult kindCheck = m_config.kindCheck ? m_config.kindCheck() : CheckResult();
    const StepOutcome out = LotStep::step(m_module, m_config.source(), m_config.rules, higher,
                                          m_region->villageText(), m_region->regionCode(), m_main->text(),
                                          m_sub->text(), kindCheck);
    // The step's numbers are written before either early return, so the boxes show out.main and
    // out.sub even on refusal or when no lot is found.
    m_main->setText(out.main);
    m_sub->setText(out.sub);
    if (out.refusal) {
        // The picker's township box is found by its object name like every other field.
        refuseEntry(m_window, *out.refusal);
        return;
    }
    // With no refusal and no lot found, no signal is sent, so the window runs no search.
    if (!out.found)
        return;
    // The found lot's numbers replace the step's, and lotReached then lets the window search for
    // that lot.
    m_main->setText(out.found->main);
    m_sub->setText(out.found->sub);
    emit lotReached();
}

void LotSearchFields::StepToHigherLot()
{
    stepLot(true);
}

void LotSearchFields::StepToLowerLot()
{
    stepLot(false);
}

QToolButton* lotArrowButton(const QString& name, Qt::ArrowType type, const QString& hint, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setArrowType(type);
    b->setToolTip(hint);
    b->setAccessibleName(hint);
    return b;
}

LotFields LotFields::build(Tmodule& module, QWidget* window, const QString& prefix, const QString& sanName,
                           QWidget* parent, bool wholeNumbers)
{
    LotFields f;
    f.region = new RegionPicker(module, window, prefix + "juso1", prefix + "juso2");
    if (!sanName.isEmpty()) {
        f.san = new QCheckBox("산", parent);
        f.san->setObjectName(sanName);
    }
    // Both factories share one signature, so one function pointer picks the box kind for main and
    // sub alike.
    const auto numberEdit = wholeNumbers ? wholeNumberEdit : lotNumberEdit;
    f.main = numberEdit(prefix + "juso3", "본번", parent);
    f.sub = numberEdit(prefix + "juso4", "부번", parent);
    // After a village is chosen or a code is entered, the picker hands the focus to the main
    // number.
    f.region->setNextField(f.main);
    return f;
}

QLineEdit* lotNumberEdit(const QString& name, const QString& caption, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    // Length is the only limit here; with no validator, any characters can be typed.
    e->setMaxLength(4);
    e->setToolTip("최대 숫자 4자리");
    e->setAccessibleName(caption);
    return e;
}

QLineEdit* wholeNumberEdit(const QString& name, const QString& caption, QWidget* parent)
{
    auto* e = new QLineEdit("0", parent);
    e->setObjectName(name);
    // The validator is parented to the edit so it is deleted with the edit; the starting "0" lies
    // within its range.
    e->setValidator(new QIntValidator(0, 9999, e));
    e->setAccessibleName(caption);
    return e;
}
