#pragma once

// Helpers of the drivers that run journal_worker processes on one database file.
#include "competitortable.h"
#include "eventjournal.h"
#include "eventpump.h"
#include "eventsettings.h"

#include <QCryptographicHash>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

#include <memory>

namespace terminals {

// The last value each worker reported as written, per competitor tag and field. Values are
// "v" and an operation count that only grows within one worker.
struct Written {
    QHash<QString, QHash<QString, int>> values; // tag -> field -> count
    int lines = 0;

    // Takes the "flushed TAG FIELD VALUE" lines of a worker's output (an unfinished last line
    // of a killed worker is not counted).
    void take(const QByteArray &output) {
        const QList<QByteArray> lines_ = output.split('\n');
        for (qsizetype i = 0; i + 1 < lines_.size(); ++i) {
            const QList<QByteArray> w = lines_.at(i).split(' ');
            if (w.size() != 4 || w.at(0) != "flushed")
                continue;
            int &v = values[QString::fromUtf8(w.at(1))][QString::fromUtf8(w.at(2))];
            v = std::max(v, w.at(3).mid(1).toInt());
            ++lines;
        }
    }
};

// A terminal in this process that loads a database as a user opening it would.
struct Loaded {
    TCompetitorTable table;
    TEventSettings settings;
    SleepingPump pump;
    TEventJournal journal{table, settings, pump};
    JournalResult result;

    QByteArray digest() const {
        return QCryptographicHash::hash(journal.compactedLines().join(QLatin1Char('\n')).toUtf8(),
                                        QCryptographicHash::Sha1)
            .toHex();
    }

    // Rows by the tag in the PHONE field.
    QHash<QString, int> rowsByTag() const {
        QHash<QString, int> rows;
        for (int row = 0; row < table.Count(); ++row)
            rows.insert(table.FieldValue(row, QStringLiteral("PHONE")), row);
        return rows;
    }
};

// Loads a copy of the database (the whole-file load compacts, and the original must stay as the
// workers left it).
inline std::unique_ptr<Loaded> loadCopy(const QString &db, const QString &copy) {
    auto loaded = std::make_unique<Loaded>();
    QFile::remove(copy);
    if (!QFile::copy(db, copy)) {
        loaded->result.ok = false;
        loaded->result.error = QStringLiteral("cannot copy ") + db;
        return loaded;
    }
    loaded->journal.setDatabasePath(copy);
    loaded->result = loaded->journal.LoadAllClick();
    return loaded;
}

// A new database of `competitors` competitors tagged "seed-N".
inline bool createDatabase(const QString &db, int competitors) {
    Loaded t;
    for (int i = 0; i < competitors; ++i) {
        const int row = t.table.AddBlankRecord(t.table.NewCompetitorKey());
        t.table.SetFieldValue(row, QStringLiteral("NUMBER"), QString::number(100 + i));
        t.table.SetFieldValue(row, QStringLiteral("SURNAME"), QStringLiteral("Участник"));
        t.table.SetFieldValue(row, QStringLiteral("PHONE"), QStringLiteral("seed-%1").arg(i));
    }
    return t.journal.OptimizationClick([&] { return db; }).ok;
}

// Every reported value is in the loaded file; unless `exact`, a later value of the same worker
// may stand in its place (a worker killed after a write but before reporting it).
inline void verifyWritten(const Written &written, const Loaded &loaded, bool exact) {
    const QHash<QString, int> rows = loaded.rowsByTag();
    for (auto tag = written.values.cbegin(); tag != written.values.cend(); ++tag) {
        const int row = rows.value(tag.key(), -1);
        QVERIFY2(row >= 0, qPrintable(QStringLiteral("competitor %1 is lost").arg(tag.key())));
        for (auto f = tag.value().cbegin(); f != tag.value().cend(); ++f) {
            const QString text = loaded.table.FieldValue(row, f.key());
            const int found = text.startsWith(QLatin1Char('v')) ? text.mid(1).toInt() : -1;
            QVERIFY2(exact ? found == f.value() : found >= f.value(),
                     qPrintable(QStringLiteral("%1 %2 is '%3', was written as v%4")
                                    .arg(tag.key(), f.key(), text)
                                    .arg(f.value())));
        }
    }
}

// The seed the workers' random generators are made from: ORVANTA_JOURNAL_SEED when it is set,
// to replay a run, else a fresh one. Printed, so that a failed run can be replayed.
inline quint32 runSeed() {
    bool given = false;
    const quint32 seed = qEnvironmentVariable("ORVANTA_JOURNAL_SEED").toUInt(&given);
    const quint32 used = given ? seed : QRandomGenerator::system()->generate();
    qInfo("seed %u (ORVANTA_JOURNAL_SEED=%u runs these workers again)", used, used);
    return used;
}

inline QString workerPath() {
    return QStringLiteral(ORVANTA_JOURNAL_WORKER);
}

} // namespace terminals
