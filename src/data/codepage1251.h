#pragma once

#include <QByteArrayView>
#include <QString>

// Windows-1251, the legacy 8-bit code page of files written without byte-order mark by older
// tools. Our own table, so that reading such files does not depend on an ICU build.
namespace CodePage1251 {
QChar ToUnicode(unsigned char byte);
QString Decode(QByteArrayView bytes);
} // namespace CodePage1251
