/*
 * Checks upper-casing, comparison and sort keys, each bound to one locale, against fixed results
 * and against QLocale itself. Order can be had in two ways, by comparing two texts directly or by
 * comparing keys made from each text alone, and the tests demand the same sign from both.
 * Upper-casing also has two ways, one returning a new text and one changing the text in place, and
 * both must match the locale's own result.
 */
#include "caselesstext.h"

#include <QTest>

namespace {

// A comparison promises only the sign of its result, not its size, so results are reduced before
// they are compared: 7 gives 1 - 0 = 1 and -3 gives 0 - 1 = -1.
int sign(int v) {
    return (v > 0) - (v < 0);
}

// Mixes two scripts, pairs that differ only in case, and texts led by spaces, digits or broken by
// punctuation, where a key and a direct comparison are most likely to part. The list is built
// once, on the first call.
const QStringList &mixedTexts() {
    static const QStringList texts = {
        QStringLiteral("иванов"), QStringLiteral("Иванов"),        QStringLiteral("ИВАНОВ"),
        QStringLiteral("Ёлкин"),  QStringLiteral("елкин"),         QStringLiteral("Яковлев"),
        QStringLiteral("ivanov"), QStringLiteral("Ivanov"),        QStringLiteral("IVANOVA"),
        QStringLiteral("Zorin"),  QStringLiteral("zorin"),         QStringLiteral("Щукин"),
        QStringLiteral(" "),      QStringLiteral("  9|М|c000001"), QStringLiteral(" 10|м|c000002"),
        QStringLiteral("Straße"), QStringLiteral("STRASSE"),       QStringLiteral("o'Neil"),
        QStringLiteral("O-Neil"), QStringLiteral("10:00:00"),      QStringLiteral("9.30"),
    };
    return texts;
}

} // namespace

class TestCaselessText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void upper_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("upper");
        QTest::newRow("ru cyrillic")
            << "ru_RU" << QStringLiteral("ёжик Ёлка") << QStringLiteral("ЁЖИК ЁЛКА");
        // One letter turns into two here, so the result grows from 6 units to 7 and cannot be made
        // by swapping unit for unit.
        QTest::newRow("en sharp s")
            << "en_US" << QStringLiteral("straße") << QStringLiteral("STRASSE");
        QTest::newRow("en cyrillic") << "en_US" << QStringLiteral("щука") << QStringLiteral("ЩУКА");
        QTest::newRow("blank") << "ru_RU" << QStringLiteral(" ") << QStringLiteral(" ");
    }
    void upper() {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(QString, upper);
        QCOMPARE(CaselessText(QLocale(locale)).upper(text), upper);
    }

    // Texts of common letters are upper-cased without the locale's case mapping: each unit up
    // to the Cyrillic supplement and of general punctuation, alone and beside "ß" (which sends
    // the whole text through the locale), gives what the locale itself gives.
    void upperAgreesWithLocale_data() {
        QTest::addColumn<QString>("locale");
        for (const char *locale : {"ru_RU", "en_US", "C", "tr_TR", "lt_LT", "el_GR"})
            QTest::newRow(locale) << QString::fromLatin1(locale);
    }
    void upperAgreesWithLocale() {
        QFETCH(QString, locale);
        const QLocale qlocale(locale);
        const CaselessText text(qlocale);
        // A failed QCOMPARE returns from this lambda only, so the loop below goes on with the next
        // sample.
        const auto check = [&](const QString &sample) {
            QCOMPARE(text.upper(sample), qlocale.toUpper(sample));
            QString inPlace = sample;
            text.makeUpper(inPlace);
            QCOMPARE(inPlace, qlocale.toUpper(sample));
        };
        // Runs from 0x0001 to 0x052F, then from 0x2000 to 0x206F. At 0x0530 the unit is moved on
        // before it is used, so the gap between the two ranges is not checked.
        for (char16_t unit = 1; unit < 0x2070; ++unit) {
            if (unit == 0x0530)
                unit = 0x2000;
            const QString one(QChar{unit});
            check(one);
            // Small letters of two scripts stand around the unit, so a unit that is handled
            // specially must not change how its neighbours are mapped.
            check(QStringLiteral("иван|") + one + QStringLiteral("|ivan"));
            check(one + QStringLiteral("ß"));
        }
        // Adds Greek letters with marks, which lie outside both ranges of the loop, and an i
        // followed by a combining dot.
        check(QStringLiteral("Ёлкин|Straße|Ἀθῆναι|i̇"));
    }

    void compareIgnoresCaseAndFollowsLocale_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("order");
        QTest::newRow("ru case") << "ru_RU" << QStringLiteral("иванов") << QStringLiteral("ИВАНОВ")
                                 << 0;
        QTest::newRow("en case") << "en_US" << QStringLiteral("Zorin") << QStringLiteral("zorin")
                                 << 0;
        QTest::newRow("C case") << "C" << QStringLiteral("Zorin") << QStringLiteral("zorin") << 0;
        // Code points put ё after я; the collation puts it beside е.
        QTest::newRow("ru yo") << "ru_RU" << QStringLiteral("ёлкин") << QStringLiteral("Яковлев")
                               << -1;
        // Without a collation the small letters decide: ё is U+0451 and я is U+044F, so the result
        // is 1. By their capitals, U+0401 and U+042F, it would be -1, so the way case is folded
        // matters here.
        QTest::newRow("C yo") << "C" << QStringLiteral("ёлкин") << QStringLiteral("Яковлев") << 1;
        // The same two texts give opposite signs in this row and the next, so the order must come
        // from the locale passed in.
        QTest::newRow("ru cyrillic first")
            << "ru_RU" << QStringLiteral("Щукин") << QStringLiteral("abc") << -1;
        QTest::newRow("en latin first")
            << "en_US" << QStringLiteral("Щукин") << QStringLiteral("abc") << 1;
    }
    void compareIgnoresCaseAndFollowsLocale() {
        QFETCH(QString, locale);
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, order);
        const CaselessText text{QLocale(locale)};
        QCOMPARE(sign(text.compare(a, b)), order);
        QCOMPARE(sign(text.sortKey(a).compare(text.sortKey(b))), order);
    }

    // Sort keys order every pair of texts exactly as compare() does, the C locale included
    // (whose collator's own keys would keep case).
    void keysAgreeWithCompare_data() {
        QTest::addColumn<QString>("locale");
        QTest::newRow("ru_RU") << "ru_RU";
        QTest::newRow("en_US") << "en_US";
        QTest::newRow("C") << "C";
    }
    void keysAgreeWithCompare() {
        QFETCH(QString, locale);
        const CaselessText text{QLocale(locale)};
        // The 21 texts give 441 pairs: each pair is taken in both orders, and each text also meets
        // itself, where both ways must give 0.
        for (const QString &a : mixedTexts()) {
            for (const QString &b : mixedTexts()) {
                const int byText = sign(text.compare(a, b));
                const int byKey = sign(text.sortKey(a).compare(text.sortKey(b)));
                // The message names both texts and both signs, since a bare comparison of two
                // numbers would not tell which pair failed.
                if (byText != byKey)
                    QFAIL(qPrintable(QStringLiteral("%1 vs %2: %3 by text, %4 by key")
                                         .arg(a, b)
                                         .arg(byText)
                                         .arg(byKey)));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestCaselessText)
#include "test_caselesstext.moc"
