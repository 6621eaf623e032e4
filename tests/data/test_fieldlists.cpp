// The field lists: the design's keys and names, and names from a translated list split at ";".
#include "fieldlists.h"

#include <QTest>

class TestFieldLists : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fieldListsSplitStrictly() {
        const FieldLists design;
        QCOMPARE(design.FieldKeys().size(), 14);
        QCOMPARE(design.FieldNames().size(), 14);
        QCOMPARE(design.nameOf(QStringLiteral("TEAM")), QStringLiteral("Club"));
        QCOMPARE(design.nameOf(QStringLiteral("MONEY")), QStringLiteral("Entry fee"));
        QCOMPARE(design.keyAt(13), QStringLiteral("ZABEG"));
        QCOMPARE(design.keyAt(14), QString());

        const FieldLists translated(FieldLists::DesignKeys, QStringLiteral(" Номер;;Класс"));
        QCOMPARE(translated.FieldNames(),
                 QStringList({QStringLiteral(" Номер"), QString(), QStringLiteral("Класс")}));
        QCOMPARE(translated.nameOf(QStringLiteral("NUMBER")), QStringLiteral(" Номер"));
        // A names list shorter than the keys leaves the rest under their keys.
        QCOMPARE(translated.nameOf(QStringLiteral("PHONE")), QStringLiteral("PHONE"));
    }
};

QTEST_GUILESS_MAIN(TestFieldLists)
#include "test_fieldlists.moc"
