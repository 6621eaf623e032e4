/*
 * Pins down the conversions between typed text, stored text and milliseconds since midnight. Start
 * times pass through a strict parser that normalises or refuses them, while TextToTime reads fixed
 * positions and tolerates nearly anything. The remaining cases cover signed distances across
 * midnight and the way back from milliseconds to text, ending with a round trip through both
 * directions.
 */
#include "timeofday.h"

#include <QTest>

class TestTimeOfDay : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // What a start field stores for a typed start time; "refused" stands for no time of day.
    void startTimeText_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        const QString refused = QStringLiteral("refused");
        const std::pair<const char *, QString> cases[] = {
            {"10:00:00", QStringLiteral("10:00:00")},
            {"9:05:00", QStringLiteral("09:05:00")},
            {"9:45", QStringLiteral("09:45:00")},
            {" 09:45 ", QStringLiteral("09:45:00")},
            {"0:00", QStringLiteral("00:00:00")},
            {"23:59:59", QStringLiteral("23:59:59")},
            {"", QString()},
            {"   ", QString()},
            {"24:00", refused},
            {"9:60", refused},
            {"9:5", refused},
            {"9:05:7", refused},
            {"9.05", refused},
            {"905", refused},
            {"09:05:00:00", refused},
            {"10:00:00.5", refused},
            {"43:19:00", refused},
            {"9:05 AM", refused},
            {"x", refused},
            {"١٠:٠٠", refused},
        };
        // Decoding as UTF-8 matters for the row with non-Latin digits, which must reach the parser
        // as real digit characters to be refused.
        for (const auto &[typed, stored] : cases)
            QTest::newRow(typed) << QString::fromUtf8(typed) << stored;
    }
    void startTimeText() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        const std::optional<QString> text = StartTimeText(typed);
        QCOMPARE(text.value_or(QStringLiteral("refused")), stored);
        // Blank input separates the two functions: StartTimeText accepts it and gives empty text,
        // but ParseTimeOfDay has no time to return.
        QCOMPARE(ParseTimeOfDay(typed).has_value(), text.has_value() && !text->isEmpty());
        // Both routes must agree: "9:45" parses to 35100000, and so does its stored form
        // "09:45:00".
        if (text && !text->isEmpty())
            QCOMPARE(*ParseTimeOfDay(typed), TextToTime(*text));
    }

    void textToTime_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("msecs");
        // 900000000 ms is 250 hours, beyond any time of day; the next row shows that the word is
        // case-sensitive.
        QTest::newRow("End") << QStringLiteral("End") << 900000000;
        QTest::newRow("end lower case") << QStringLiteral("end") << 0;
        QTest::newRow("empty") << QString() << 0;
        // Shorter than eight characters gives 0, though a start field accepts this same text.
        QTest::newRow("seven characters") << QStringLiteral("9:05:00") << 0;
        QTest::newRow("plain") << QStringLiteral("12:34:56") << 45296000;
        QTest::newRow("other separators") << QStringLiteral("12-34-56") << 45296000;
        QTest::newRow("trailing millis") << QStringLiteral("12:34:56.789") << 45296000;
        QTest::newRow("letter counts 0") << QStringLiteral("1a:00:00") << 36000000;
        // 99 hours, 99 minutes and 99 seconds are simply added: 356400000 + 5940000 + 99000.
        QTest::newRow("no range check") << QStringLiteral("99:99:99") << 362439000;
    }
    void textToTime() {
        QFETCH(QString, text);
        QFETCH(int, msecs);
        QCOMPARE(TextToTime(text), msecs);
    }

    void timeOfDayDistance_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("distance");
        QTest::newRow("ahead") << 45296000 << 45300000 << 4000;
        QTest::newRow("behind") << 45300000 << 45296000 << -4000;
        // From 23:59:57 to 00:00:01 is 4 seconds forward, not almost a day back.
        QTest::newRow("ahead across midnight") << 86397000 << 1000 << 4000;
        QTest::newRow("behind across midnight") << 1000 << 86397000 << -4000;
        QTest::newRow("same") << 0 << 0 << 0;
        QTest::newRow("half a day ahead") << 0 << 43200000 << 43200000;
        // Exactly 12 hours stays positive; one second more is shorter the other way, 43201000 -
        // 86400000 = -43199000.
        QTest::newRow("half a day and a second") << 0 << 43201000 << -43199000;
    }
    void timeOfDayDistance() {
        QFETCH(int, from);
        QFETCH(int, to);
        QTEST(TimeOfDayDistance(from, to), "distance");
    }

    void timeToText_data() {
        QTest::addColumn<int>("msecs");
        QTest::addColumn<QString>("text");
        QTest::newRow("midnight") << 0 << QStringLiteral("00:00:00");
        QTest::newRow("millis truncated") << 45296999 << QStringLiteral("12:34:56");
        QTest::newRow("one second before") << -1000 << QStringLiteral("23:59:59");
        // Whole days are added until the time is no longer negative: -86401000 + 2 * 86400000 =
        // 86399000.
        QTest::newRow("more than a day before") << -86401000 << QStringLiteral("23:59:59");
        QTest::newRow("24 hours not wrapped") << 86400000 << QStringLiteral("24:00:00");
        QTest::newRow("End") << 900000000 << QStringLiteral("250:00:00");
    }
    void timeToText() {
        QFETCH(int, msecs);
        QFETCH(QString, text);
        QCOMPARE(TimeToText(msecs), text);
    }

    void roundTripBelowHundredHours() {
        // Stops at 100 hours because TextToTime reads two hour digits. The step of 60817 ms varies
        // minutes, seconds and milliseconds; the text drops the milliseconds, so 60817 comes back
        // as 60000.
        for (int t = 0; t < 100 * 3600000; t += 997 * 61)
            QCOMPARE(TextToTime(TimeToText(t)), t - t % 1000);
    }
};

QTEST_GUILESS_MAIN(TestTimeOfDay)
#include "test_timeofday.moc"
