#include "codepage1251.h"

#include <iterator>

namespace {

// Code points of the bytes 0x80..0xBF; 0xC0..0xFF are U+0410..U+044F in order. 0x98 is unused
// in the code page and decodes to the C1 control U+0098, as ICU and Windows have it.
constexpr char16_t HighHalf[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // B8
};

} // namespace

QChar CodePage1251::ToUnicode(unsigned char byte) {
    if (byte < 0x80)
        return QChar(char16_t(byte));
    if (byte < 0xC0)
        return QChar(HighHalf[byte - 0x80]);
    return QChar(char16_t(0x0410 + (byte - 0xC0)));
}

QString CodePage1251::Decode(QByteArrayView bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char c : bytes)
        *out++ = ToUnicode(static_cast<unsigned char>(c));
    return text;
}

int CodePage1251::FromUnicode(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80)
        return u;
    if (u >= 0x0410 && u <= 0x044F)
        return 0xC0 + (u - 0x0410);
    for (int i = 0; i < int(std::size(HighHalf)); ++i) {
        if (HighHalf[i] == u)
            return 0x80 + i;
    }
    return -1;
}

QByteArray CodePage1251::Encode(QStringView text) {
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char *out = bytes.data();
    for (const QChar c : text) {
        const int byte = FromUnicode(c);
        *out++ = byte < 0 ? '?' : char(byte);
    }
    return bytes;
}
