#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <random>

// A made-up one-day event of realistic shape for the benchmarks: Cyrillic surnames and names,
// clubs (some with quotes, so the quoting path runs), classes, qualifications, phones, start
// times and groups. The same seed always gives the same event.
class EventGenerator {
public:
    explicit EventGenerator(unsigned seed = 20260101)
        : m_random(seed) {}

    // One competitor record of 20 columns, as a terminal's editor would leave it.
    QStringList competitor(int index);
    // `record` with one field changed the way an operator edits (start time, group, payment,
    // comment, phone).
    void edit(QStringList &record);

    // A whole journal file: a compaction of `competitors` records followed by `editsEach`
    // appended change lines per competitor in random order (UTF-8, CR LF, BOM at the start).
    QByteArray journal(int competitors, int editsEach);
    // `count` appended change lines (no BOM) for random competitors of an event of `competitors`.
    QByteArray appendedLines(int competitors, int count);

    // One journal line: key, TAB, the texts joined by the file's quoting rule, CR LF.
    static QByteArray line(const QString &key, const QStringList &texts);
    static QString key(int index);

private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }
    QString startTime();

    std::mt19937 m_random;
};
