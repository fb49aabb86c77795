#pragma once
#include "lots/lotstep.h"

#include <QObject>
#include <Qt>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QFormLayout;
class QHBoxLayout;
class QLineEdit;
class QToolButton;
class QWidget;
class RegionPicker;
class Tmodule;

// How one kind's lot search fields are made and what their arrows do.
struct LotSearchConfig {
    QString prefix = QStringLiteral("x");   // fields prefix + "juso1" .. "juso4"
    QString caption;                        // the group box title; empty: a plain tab page
    QString sanName;                        // the "산" box; empty: none
    // The side radios (before / after) named sideGroupName + "0" / "1"; empty: none.
    QString sideGroupName;
    QString beforeText;
    QString afterText;
    // Volume windows: number boxes of digits up to 9999, "0" at start; otherwise at most four
    // characters, checked when used.
    bool wholeNumbers = false;
    QString upHint = QStringLiteral("전 지번 빠른 검색");
    QString downHint = QStringLiteral("후 지번 빠른 검색");
    StepRules rules;
    std::function<LotSource()> source;       // the lots the arrows step over, with the window's filters
    std::function<CheckResult()> kindCheck;  // the kind's own refusal before a step (optional)
    // False for a window that does not step through lots: its arrows stay hidden, and one pressed
    // all the same announces arrowPressed() instead of a step.
    bool steps = true;
};

// The fields that name one lot in a search window, made on a page of their own (widget()): region
// picker, optional "산" and sides, main and sub-number and the arrows (SuiArrowButton1 up to the
// next higher lot, SuiArrowButton2 down). The window adds its own rows to form() and keeps its
// search, which it runs when a step announces lotReached().
class LotSearchFields : public QObject {
    Q_OBJECT
public:
    LotSearchFields(Tmodule& module, QWidget* window, QWidget* parent, LotSearchConfig config);

    QWidget* widget() const { return m_widget; }
    QFormLayout* form() const { return m_form; }
    // Appends a widget after the arrows on the row of the lot number.
    void addToLotRow(QWidget* widget);
    RegionPicker* region() const { return m_region; }
    QLineEdit* main() const { return m_main; }
    QLineEdit* sub() const { return m_sub; }
    QCheckBox* san() const { return m_san; }
    QButtonGroup* sides() const { return m_sides; }
    bool afterSide() const;
    bool forest() const;

    void StepToHigherLot();
    void StepToLowerLot();

signals:
    void lotReached();
    void arrowPressed();

private:
    void stepLot(bool higher);

    Tmodule& m_module;
    QWidget* m_window;
    LotSearchConfig m_config;
    QWidget* m_widget = nullptr;
    QFormLayout* m_form = nullptr;
    QHBoxLayout* m_lotRow = nullptr;
    RegionPicker* m_region = nullptr;
    QCheckBox* m_san = nullptr;
    QButtonGroup* m_sides = nullptr;
    QLineEdit* m_main = nullptr;
    QLineEdit* m_sub = nullptr;
};

// The fields of one lot, named prefix + "juso1" .. "juso4": township and village, "산" (none
// without sanName), main and sub-number. Choosing the village leads on to the main number.
struct LotFields {
    RegionPicker* region = nullptr;
    QCheckBox* san = nullptr;
    QLineEdit* main = nullptr;
    QLineEdit* sub = nullptr;

    static LotFields build(Tmodule& module, QWidget* window, const QString& prefix, const QString& sanName,
                           QWidget* parent, bool wholeNumbers = false);
};

// A main or sub-number field of a lot search: at most 4 characters, hint "최대 숫자 4자리".
QLineEdit* lotNumberEdit(const QString& name, const QString& caption, QWidget* parent);

// A box of lot or page numbers: digits up to 9999, "0" at start.
QLineEdit* wholeNumberEdit(const QString& name, const QString& caption, QWidget* parent);

// An arrow to the next higher or lower lot.
QToolButton* lotArrowButton(const QString& name, Qt::ArrowType type, const QString& hint, QWidget* parent);
