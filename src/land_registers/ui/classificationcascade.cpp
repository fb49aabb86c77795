#include "land_registers/ui/classificationcascade.h"

#include "shell/ui/listchooser.h"
#include "shell/p8_lib.h"
#include "shell/tmodule.h"
#include "shell/ui/guard.h"

namespace {

QStringList names(const QStringList& sql, const QString& column, int parent)
{
    DbQuery q(*Tmodule::instance(), "TempQuery");
    q.setSql(sql);
    if (parent >= 0)
        q.bind(":aa", parent);
    q.open();
    QStringList out;
    for (; !q.eof(); q.next())
        out << q.text(column);
    return out;
}

} // namespace

ClassificationCascade::ClassificationCascade(QWidget* host, const QString& level1, const QString& level2,
                                             const QString& level3)
    : QObject(host)
{
    const QString names[3] = {level1, level2, level3};
    const char* captions[3] = {"구분1", "구분2", "구분3"};
    for (int i = 0; i < 3; ++i) {
        m_levels[i] = new ListChooser(names[i], host);
        m_levels[i]->setAccessibleName(captions[i]);
    }
    connect(m_levels[0], &ListChooser::picked, this, guard([this] {
                level1Changed();
                m_levels[1]->setFocus();
            }));
    connect(m_levels[1], &ListChooser::picked, this, guard([this] {
                level2Changed();
                m_levels[2]->setFocus();
            }));
    connect(m_levels[2], &ListChooser::picked, this, [this] {
        if (m_next)
            m_next->setFocus();
    });
}

void ClassificationCascade::fill()
{
    m_levels[0]->fill(names({"select code1, name1 from c_gubun1 order by code1"}, "name1", -1));
    level1Changed();
}

void ClassificationCascade::level1Changed()
{
    Tmodule& m = *Tmodule::instance();
    m_levels[1]->fill(names({"select code2, name2 from c_gubun2 ", " where code1 = :aa order by code2"}, "name2",
                            P8_Lib::Gubun1Code(m, text(1))));
    level2Changed();
}

void ClassificationCascade::level2Changed()
{
    Tmodule& m = *Tmodule::instance();
    m_levels[2]->fill(names({"select code3, name3 from c_gubun3 ", " where code2 = :aa order by code3"}, "name3",
                            P8_Lib::Gubun2Code(m, text(1), text(2))));
}

QString ClassificationCascade::text(int n) const
{
    return m_levels[n - 1]->currentText();
}

int ClassificationCascade::code3() const
{
    return P8_Lib::Gubun3Code(*Tmodule::instance(), text(1), text(2), text(3));
}

void ClassificationCascade::showTexts(const QString& name1, const QString& name2, const QString& name3)
{
    m_levels[0]->showText(name1);
    m_levels[1]->showText(name2);
    m_levels[2]->showText(name3);
}
