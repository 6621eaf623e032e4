#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Windows-1251, the legacy 8-bit code page of files written without byte-order mark by older
// tools, and of the permanent reader's output. Our own table, used both ways, so that reading
// and writing such files does not depend on an ICU build.
namespace CodePage1251 {
QChar ToUnicode(unsigned char byte);
QString Decode(QByteArrayView bytes);
// The byte of `c`, or -1 when the code page lacks it.
int FromUnicode(QChar c);
// Characters the code page lacks become "?".
QByteArray Encode(QStringView text);
} // namespace CodePage1251
