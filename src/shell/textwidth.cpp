/*
 * Measures text the way the old code page did: one byte for ASCII, two for anything else.
 * cutToBytes and the validator both go through that count.
 */
#include "shell/textwidth.h"

namespace TextWidth {

namespace {
int bytesOf(char32_t c)
{
    return c < 0x80 ? 1 : 2;
}
} // namespace

int cp949Bytes(const QString& text)
{
    int n = 0;
    // toUcs4 joins surrogate pairs, so a character outside the basic plane counts as one two-byte
    // character.
    for (char32_t c : text.toUcs4())
        n += bytesOf(c);
    return n;
}

QString cutToBytes(const QString& text, int maxBytes)
{
    QString out;
    int n = 0;
    for (char32_t c : text.toUcs4()) {
        n += bytesOf(c);
        // With maxBytes 5, "가나다" runs 2, 4, 6: the third syllable overflows and "가나" is returned.
        if (n > maxBytes)
            break;
        out += QString::fromUcs4(&c, 1);
    }
    return out;
}

} // namespace TextWidth

ByteLimitValidator::ByteLimitValidator(int maxBytes, QObject* parent) : QValidator(parent), m_maxBytes(maxBytes) {}

QValidator::State ByteLimitValidator::validate(QString& input, int&) const
{
    // Invalid rather than Intermediate makes the edit refuse the keystroke or paste outright.
    return TextWidth::cp949Bytes(input) <= m_maxBytes ? Acceptable : Invalid;
}

