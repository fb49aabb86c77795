/*
 * Builds three ListChooser levels and chains them, so that a pick on one level refills every level
 * below it and moves the focus down one step. A pick on level 3 hands the focus to the next field,
 * if one is set. fill() loads level 1 and starts the chain. code3() uses m_level3Of, which is
 * recorded each time level 3 is refilled, to tell whether the lists still belong to the names
 * shown.
 */
#include "land_registers/ui/classificationcascade.h"

#include "land_registers/cardview.h"
#include "shell/ui/listchooser.h"
#include "shell/p8_lib.h"
#include "shell/tmodule.h"
#include "shell/ui/guard.h"

ClassificationCascade::ClassificationCascade(Tmodule& module, QWidget* host, const QString& level1,
                                             const QString& level2, const QString& level3)
    : QObject(host), m_module(module)
{
    const QString names[3] = {level1, level2, level3};
    const char* captions[3] = {"구분1", "구분2", "구분3"};
    for (int i = 0; i < 3; ++i) {
        m_levels[i] = new ListChooser(names[i], host);
        m_levels[i]->setAccessibleName(captions[i]);
    }
    // Refilling level 2 also refills level 3 through level2Changed, so both lists below follow the
    // pick before the focus moves.
    connect(m_levels[0], &ListChooser::picked, this, guard([this] {
                level1Changed();
                m_levels[1]->setFocus();
            }));
    connect(m_levels[1], &ListChooser::picked, this, guard([this] {
                level2Changed();
                m_levels[2]->setFocus();
            }));
    // m_next is a QPointer, so a next field that has been destroyed reads as null and the focus
    // stays where it is.
    connect(m_levels[2], &ListChooser::picked, this, [this] {
        if (m_next)
            m_next->setFocus();
    });
}

void ClassificationCascade::fill()
{
    m_levels[0]->fill(P8_Lib::Gubun1Names(m_module));
    // level1Changed reads level 1's current text, so level 1 must be filled first for levels 2 and
    // 3 to follow it.
    level1Changed();
}

void ClassificationCascade::level1Changed()
{
    m_levels[1]->fill(P8_Lib::Gubun2Names(m_module, text(1)));
    level2Changed();
}

void ClassificationCascade::level2Changed()
{
    // These are the parent names that level 3's codes belong to; showTexts can change the shown
    // names without touching them.
    m_level3Of[0] = text(1);
    m_level3Of[1] = text(2);
    QStringList names;
    QVariantList codes;
    for (const CardView::Level3& l : CardView::level3Choices(m_module, text(1), text(2))) {
        names << l.name;
        codes << l.code;
    }
    m_levels[2]->fill(names, codes);
}

QString ClassificationCascade::text(int n) const
{
    // n counts from 1, so text(1) reads m_levels[0].
    return m_levels[n - 1]->currentText();
}

int ClassificationCascade::code3() const
{
    // When the names shown above level 3 differ from the ones its list was filled for, the item
    // codes belong to other parents, so the code is looked up from the three names instead.
    if (text(1) != m_level3Of[0] || text(2) != m_level3Of[1])
        return P8_Lib::Gubun3Code(m_module, text(1), text(2), text(3));
    // With no current item, the result is 0.
    return m_levels[2]->currentIndex() < 0 ? 0 : m_levels[2]->currentCode().toInt();
}

void ClassificationCascade::showTexts(const QString& name1, const QString& name2, const QString& name3)
{
    m_levels[0]->showText(name1);
    m_levels[1]->showText(name2);
    m_levels[2]->showText(name3);
}
