#include "competitorlistmodel.h"
#include "eventjournal.h"
#include "listfixture.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

class TestCompetitorListModel : public QObject {
    Q_OBJECT

private:
    static QStringList modelKeys(const CompetitorListModel &model) {
        QStringList keys;
        for (int row = 0; row < model.rowCount(); ++row)
            keys.append(model.data(model.index(row), CompetitorListModel::KeyRole).toString());
        return keys;
    }

private Q_SLOTS:
    // The model follows every change of the shown list; changes the journal reports move,
    // remove, insert or repaint single rows, and only a change of the settings resets.
    void rowsFollowReportedChanges() {
        TCompetitorTable table;
        fillSmallEvent(table);
        ShownList shown(table, FieldLists().FieldKeys(), QLocale(QStringLiteral("ru_RU")));
        CompetitorListModel model(shown);
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy repainted(&model, &QAbstractItemModel::dataChanged);
        const auto report = [&](QStringList CompetitorChanges::*list, const QString &key) {
            CompetitorChanges changes;
            changes.*list = QStringList{key};
            shown.noteChanges(changes);
        };
        const auto set = [&](int number, const QString &field, const QString &value) {
            const QString key = TCompetitorTable::keyForNumber(number);
            table.SetFieldValue(table.IndexOfKey(key), field, value);
            report(&CompetitorChanges::changed, key);
        };

        shown.setSortFields(QStringLiteral("SURNAME"), QStringLiteral("NAME"));
        QCOMPARE(resets.size(), 1);
        QCOMPARE(modelKeys(model), keysOf({1, 0, 3, 2, 4}));
        resets.clear();

        // An edit that keeps the order repaints its row, also after the rebuild.
        set(0, QStringLiteral("NAME"), QStringLiteral("Павел"));
        QCOMPARE(repainted.size(), 1);
        QCOMPARE(repainted.at(0).at(0).toModelIndex().row(), 1);
        shown.rebuild();
        QCOMPARE(repainted.size(), 2);
        QCOMPARE(removed.size() + inserted.size(), 0);

        // An edit that moves the row: out at its old place, in at its new one.
        set(4, QStringLiteral("SURNAME"), QStringLiteral("Абрамов"));
        shown.rebuild();
        QCOMPARE(modelKeys(model), shown.keys());
        QCOMPARE(modelKeys(model), keysOf({4, 1, 0, 3, 2}));
        QCOMPARE(removed.size(), 1);
        QCOMPARE(removed.at(0).at(1).toInt(), 4);
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(inserted.at(0).at(1).toInt(), 0);

        // A removed competitor leaves its row; an added one comes in at its place.
        table.DeleteRow(table.IndexOfKey(TCompetitorTable::keyForNumber(0)));
        report(&CompetitorChanges::removed, TCompetitorTable::keyForNumber(0));
        QCOMPARE(modelKeys(model), keysOf({4, 1, 3, 2}));
        const QString added = table.NewCompetitorKey();
        table.SetFieldValue(table.AddBlankRecord(added), QStringLiteral("SURNAME"),
                            QStringLiteral("Борисов"));
        report(&CompetitorChanges::added, added);
        shown.rebuild();
        QCOMPARE(modelKeys(model), shown.keys());
        QCOMPARE(model.keyAt(1), added);
        QCOMPARE(removed.size(), 2);
        QCOMPARE(inserted.size(), 2);

        // A key put at the end between rebuilds.
        shown.appendKey(QStringLiteral("c000099"));
        QCOMPARE(model.keyAt(model.rowCount() - 1), QStringLiteral("c000099"));
        QCOMPARE(inserted.size(), 3);
        QCOMPARE(resets.size(), 0);

        // New settings rebuild the whole list: a reset.
        shown.setSearchText(QStringLiteral("ива"));
        QCOMPARE(resets.size(), 1);
        QCOMPARE(modelKeys(model), shown.keys());
        QCOMPARE(modelKeys(model), keysOf({3}));
        // A whole reload that leaves the same rows repaints them all.
        CompetitorChanges reload;
        reload.reset = true;
        shown.noteChanges(reload);
        repainted.clear();
        shown.rebuild();
        QCOMPARE(resets.size(), 1);
        QCOMPARE(repainted.size(), 1);
        QCOMPARE(repainted.at(0).at(1).toModelIndex().row(), model.rowCount() - 1);
    }
};

QTEST_GUILESS_MAIN(TestCompetitorListModel)
#include "test_competitorlistmodel.moc"
