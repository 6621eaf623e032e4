/*
 * Checks how a typed birth year is turned into the stored text, with the current year fixed at
 * 2027 so that the results do not change with the calendar.
 */
#include "birthyear.h"

#include <QTest>

class TestBirthYear : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Typed in 2027; "refused" stands for no birth year.
    void birthYearText_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        const QString refused = QStringLiteral("refused");
        // Two digits get the latest century that does not pass the current year: 27 gives 2027,
        // but 28 would be 2028 and so gives 1928. A full date is cut down to its year only if its
        // day and month are possible.
        const std::pair<const char *, QString> cases[] = {
            {"1985", QStringLiteral("1985")},
            {" 1985 ", QStringLiteral("1985")},
            {"85", QStringLiteral("1985")},
            {"03", QStringLiteral("2003")},
            {"27", QStringLiteral("2027")},
            {"28", QStringLiteral("1928")},
            {"00", QStringLiteral("2000")},
            {"12.03.1990", QStringLiteral("1990")},
            {"1.3.1990", QStringLiteral("1990")},
            {"", QString()},
            {" ", QString()},
            {"1899", refused},
            {"2028", refused},
            {"5", refused},
            {"198", refused},
            {"19850", refused},
            {"32.03.1990", refused},
            {"12.13.1990", refused},
            {"12.03.90", refused},
            {"1990-03-12", refused},
            {"КМС", refused},
            {"85 г.", refused},
        };
        for (const auto &[typed, stored] : cases)
            QTest::newRow(typed) << QString::fromUtf8(typed) << stored;
    }
    void birthYearText() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        // An empty field gives an empty text, which is a value, while a refusal gives no value at
        // all. value_or keeps the two apart.
        QCOMPARE(BirthYearText(typed, 2027).value_or(QStringLiteral("refused")), stored);
    }
};

QTEST_APPLESS_MAIN(TestBirthYear)
#include "test_birthyear.moc"
