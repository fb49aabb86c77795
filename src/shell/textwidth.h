#pragma once
#include <QString>
#include <QValidator>

// Field widths are counted as the old code page counts them: a Hangul syllable (or any other
// character outside ASCII) takes two bytes, so a 20-byte field holds ten syllables.
namespace TextWidth {

int cp949Bytes(const QString& text);
// The longest start of text that fits in maxBytes.
QString cutToBytes(const QString& text, int maxBytes);

} // namespace TextWidth

// Keeps an edit's text within a width in bytes: typing or pasting past it is refused.
class ByteLimitValidator : public QValidator {
    Q_OBJECT
public:
    ByteLimitValidator(int maxBytes, QObject* parent);
    int maxBytes() const { return m_maxBytes; }
    State validate(QString& input, int& pos) const override;

private:
    int m_maxBytes;
};
