#include "platform/textcodec.h"

#include <QStringDecoder>

QString decodeLegacyText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    // "windows-949", not "CP949": ICU maps the latter to a table that breaks on some syllables.
    QStringDecoder cp949("windows-949");
    if (cp949.isValid())
        return cp949.decode(bytes);
    return QString::fromLatin1(bytes);
}
