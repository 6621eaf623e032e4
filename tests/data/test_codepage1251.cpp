/*
 * Checks the windows-1251 conversion in both directions: decoding against the decoder Qt offers,
 * encoding as the inverse of decoding and against bytes written out by hand. The byte-wide tests
 * run through all 256 values, so no entry of the table goes unchecked.
 */
#include "codepage1251.h"

#include <QStringDecoder>
#include <QTest>

class TestCodePage1251 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyByteAgreesWithIcu() {
        QStringDecoder icu("windows-1251");
        if (!icu.isValid())
            QSKIP("this Qt has no ICU decoder for windows-1251");
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all += char(b);
        const QString ours = CodePage1251::Decode(all);
        const QString theirs = icu.decode(all);
        // One UTF-16 unit per byte is what lets the loop below use the byte value as an index; a
        // result of another length stops the test here.
        QCOMPARE(ours.size(), 256);
        for (int b = 0; b < 256; ++b)
            QVERIFY2(ours[b] == theirs[b], qPrintable(QStringLiteral("byte %1: ours U+%2, ICU U+%3")
                                                          .arg(b, 2, 16)
                                                          .arg(ours[b].unicode(), 4, 16)
                                                          .arg(theirs[b].unicode(), 4, 16)));
    }

    void encodeIsTheTableTheOtherWay() {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all += char(b);
        // The round trip holds only if all 256 bytes decode to different characters: two bytes
        // sharing one could not both come back.
        QCOMPARE(CodePage1251::Encode(CodePage1251::Decode(all)), all);
        QCOMPARE(CodePage1251::Encode(u"a;1 \u0410\u044F\u0401\u0451"),
                 QByteArray("a;1 \xC0\xFF\xA8\xB8"));
        QCOMPARE(CodePage1251::Encode(u"\u20AC\u2026\u2019\u0490"), QByteArray("\x88\x85\x92\xA5"));
        // Not in the code page: é, the Latin capital A with macron, an emoji's two halves.
        QCOMPARE(CodePage1251::Encode(u"\u00E9\u0100\U0001F600"), QByteArray("????"));
    }

    void cyrillicWord() {
        QCOMPARE(CodePage1251::Decode("\xCF\xE5\xF2\xF0\xEE\xE2 \xB8\xA8\xB9"),
                 QStringLiteral("Петров ёЁ№"));
    }
};

QTEST_GUILESS_MAIN(TestCodePage1251)
#include "test_codepage1251.moc"
