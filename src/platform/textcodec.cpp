#include "platform/textcodec.h"

#include <QStringDecoder>

namespace {

const QByteArray kUtf8Mark("\xEF\xBB\xBF");

bool isContinuation(uchar c)
{
    return c >= 0x80 && c <= 0xBF;
}

// A three-byte UTF-8 sequence (every Hangul syllable is one) hardly ever occurs in CP949 text;
// finding one in bytes that are not valid UTF-8 means a UTF-8 file with a broken byte.
bool holdsUtf8Syllable(const QByteArray& bytes)
{
    for (qsizetype i = 0; i + 2 < bytes.size(); ++i) {
        const uchar c = uchar(bytes[i]);
        if (c >= 0xE0 && c <= 0xEF && isContinuation(uchar(bytes[i + 1])) && isContinuation(uchar(bytes[i + 2])))
            return true;
    }
    return false;
}

// CP949: ASCII, or a lead byte 0x81..0xFE followed by a trail byte A-Z, a-z or 0x81..0xFE.
bool isCp949(const QByteArray& bytes)
{
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar c = uchar(bytes[i]);
        if (c < 0x80)
            continue;
        if (c == 0x80 || c == 0xFF || i + 1 >= bytes.size())
            return false;
        const uchar t = uchar(bytes[++i]);
        if (!((t >= 'A' && t <= 'Z') || (t >= 'a' && t <= 'z') || (t >= 0x81 && t <= 0xFE)))
            return false;
    }
    return true;
}

} // namespace

DecodedText decodeText(const QByteArray& given)
{
    DecodedText out;
    out.byteOrderMark = given.startsWith(kUtf8Mark);
    const QByteArray bytes = out.byteOrderMark ? given.mid(kUtf8Mark.size()) : given;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    out.text = utf8.decode(bytes);
    if (!utf8.hasError())
        return out;
    if (!out.byteOrderMark && !holdsUtf8Syllable(bytes) && isCp949(bytes)) {
        // "windows-949", not "CP949": ICU maps the latter to a table that breaks on some syllables.
        QStringDecoder cp949("windows-949");
        if (cp949.isValid()) {
            QString text = cp949.decode(bytes);
            if (!cp949.hasError() && !text.contains(QChar::ReplacementCharacter)) {
                out.text = std::move(text);
                out.encoding = DecodedText::Encoding::Cp949;
                return out;
            }
        }
    }
    out.encoding = DecodedText::Encoding::Unknown;
    return out;
}

QString decodeLegacyText(const QByteArray& bytes)
{
    return decodeText(bytes).text;
}
