#include "platform/koreanqt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool speakKorean()
{
    // Offices run the program on desktops set up in any language; its own texts are Korean, so
    // Qt's must be too, and dates and month names with them.
    QLocale korean(QLocale::Korean, QLocale::SouthKorea);
    // Number fields take digits only, as everywhere in the program: a typed group separator
    // would be let through by their validators and then read as no number at all.
    korean.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    QLocale::setDefault(korean);
    auto* translator = new QTranslator(QCoreApplication::instance());
    // qtbase holds the texts of the widgets, the dialogs and the print preview.
    if (!translator->load(korean, "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
