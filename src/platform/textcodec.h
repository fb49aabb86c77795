#pragma once
#include <QByteArray>
#include <QString>

// Text files left by desktops of the old code page: UTF-8 when the bytes are valid UTF-8,
// otherwise CP949 (Korean Windows). Used for the settings file and the notice file alike.
struct DecodedText {
    enum class Encoding { Utf8, Cp949, Unknown };
    QString text;            // without the byte order mark; for Unknown a best reading
    Encoding encoding = Encoding::Utf8;
    bool byteOrderMark = false;
    bool clean() const { return encoding != Encoding::Unknown; }
};

// Bytes that are neither (a UTF-8 file with a broken byte, a byte order mark before bytes that
// are not UTF-8) come back Unknown: guessing would turn them into other characters for good.
DecodedText decodeText(const QByteArray& bytes);

QString decodeLegacyText(const QByteArray& bytes);
