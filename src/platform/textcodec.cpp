#include "platform/textcodec.h"

#include <QStringDecoder>

namespace {

const QByteArray kUtf8Mark("\xEF\xBB\xBF");

// Whether bytes that are not valid UTF-8 are UTF-8 text with broken places rather than CP949
// text. Read as UTF-8, a UTF-8 file with a broken byte shows its Hangul syllables whole and a
// few broken places; CP949 text read the same way breaks at nearly every syllable and forms a
// Hangul syllable only by chance ("한울도" holds one). A single three-byte sequence is no sign:
// CP949 makes one out of about one pair of syllables in fifty.
bool looksLikeBrokenUtf8(const QByteArray& bytes)
{
    qsizetype syllables = 0, brokenPlaces = 0;
    bool inBroken = false;
    for (qsizetype i = 0; i < bytes.size();) {
        const uchar c = uchar(bytes[i]);
        if (c < 0x80) {
            inBroken = false;
            ++i;
            continue;
        }
        const int length = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
        if (length > 0 && i + length <= bytes.size()) {
            QStringDecoder one(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            const QString decoded = one.decode(QByteArrayView(bytes).sliced(i, length));
            if (!one.hasError() && !decoded.contains(QChar::ReplacementCharacter)) {
                if (decoded.size() == 1 && decoded[0].unicode() >= 0xAC00 && decoded[0].unicode() <= 0xD7A3)
                    ++syllables;
                inBroken = false;
                i += length;
                continue;
            }
        }
        if (!inBroken)
            ++brokenPlaces;
        inBroken = true;
        ++i;
    }
    return syllables > 0 && syllables >= brokenPlaces;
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
    if (!out.byteOrderMark && !looksLikeBrokenUtf8(bytes) && isCp949(bytes)) {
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
