#pragma once
#include <QByteArray>
#include <QString>

// Text files left by desktops of the old code page: UTF-8 when the bytes are valid UTF-8,
// otherwise CP949 (Korean Windows). Used for the settings file and the notice file alike.
QString decodeLegacyText(const QByteArray& bytes);
