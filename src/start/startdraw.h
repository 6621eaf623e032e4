#pragma once

#include "caselesstext.h"
#include "mergedsave.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TCompetitorTable;
class TEventJournal;

// One line of the draw list. Texts come from the table as the rebuild found them; the split,
// the numbers and the start times change them in the list only, until the draw is written.
struct DrawEntry {
    QString classPosition; // the class's place among the chosen classes, 3 digits
    QString group;         // ZABEG, padded on the left as the table sorts it
    QString randomKey;     // 6 digits, 000000 to 999998
    QString number;
    QString className;
    QString shortName; // first letter of the name, ".", surname
    QString club;      // TEAM or REGION, as chosen
    QString start;
    QString key;

    // The fields in this order joined by "|"; a field holding a double quote is quoted with
    // its quotes doubled.
    QString text() const;
};

// The start draw of chosen classes: the order of the classes, the competitors of each class in
// random order within their start groups, club-mates separated, then groups, bib numbers and
// start times given in list order, and finally all of it written to the table at once.
class StartDraw {
public:
    // The generator's seed at each rebuild; the product's is the calendar time in whole seconds,
    // so two rebuilds within one second draw alike.
    using SeedSource = std::function<quint32()>;
    static SeedSource clockSeed();
    // Random keys are drawn modulo this: 0 to 999998.
    static constexpr int RandomKeyRange = 999999;

    static constexpr int DefaultFirstNumber = 101;
    static constexpr int DefaultIncrement = 1;
    static constexpr int DefaultGroups = 1; // when the box holds no number, or 0

    StartDraw(const TCompetitorTable &table, const QLocale &locale = QLocale(),
              SeedSource seed = clockSeed());

    // Opening the window: no chosen class, an empty list, the table's classes offered.
    void open();

    // The distinct classes not chosen (sorted, one of each without regard to case; a
    // competitor without a class gives the blank class), and the chosen ones in start order.
    const QStringList &classList() const { return m_available; }
    const QStringList &chosenClasses() const { return m_chosen; }

    // The class buttons; each rebuilds the list. `rows` are positions in classList(): they are
    // chosen in class list order. Returns false (and rebuilds nothing) when there is nothing to
    // do.
    bool addClasses(QList<int> rows);
    bool removeClass(int chosen);
    bool classUp(int chosen);
    bool classDown(int chosen);
    // TEAM or REGION: the field compared to find club-mates. Rebuilds.
    void setClubField(const QString &fieldKey);
    QString clubField() const { return m_clubField; }

    // Draws the list anew from the table: every move, group, number and time set since the
    // last rebuild is gone.
    void rebuild();

    const std::vector<DrawEntry> &entries() const { return m_entries; }
    int count() const { return int(m_entries.size()); }

    // Entries i and i + 1 start one after the other in one class and group and share a club (a
    // blank club is none).
    bool isPair(int i) const;
    int pairCount() const { return m_pairs; }
    // The second entry of the first pair at or after `from`; -1 when the search reached the
    // end of the list.
    int nextPair(int from) const;
    // Whether entry i may swap with its neighbour: it exists and is in the same class and group.
    bool canLineUp(int i) const;
    bool canLineDown(int i) const;
    bool lineUp(int i);
    bool lineDown(int i);
    // Reorders each class and group so that it holds the fewest club-mate pairs any order of
    // it can have, keeping the drawn order as far as that allows (clubseparation.h): a new
    // seed gives another separated order, the same seed the same one.
    void unPair();

    // Start groups 1 .. G within each class, in list order; a class of one competitor keeps its
    // group. The box's text: G, 1 when it holds no number or 0.
    void splitToGroups(const QString &groupsText);
    void splitToGroups(int groups);

    // first + increment × j for entry j. Returns the first new number a competitor outside the
    // list holds (nothing is changed then), or empty when the numbers were given.
    QString setNumbers(const QString &firstText, const QString &incrementText);
    QString setNumbers(int first, int increment);

    // The first start, then every `step` seconds, in list order, as times of day (past
    // midnight they go on from 00:00:00). False, and nothing changed, when the last start would
    // come a day or more after the first.
    bool setTimes(const QString &firstStart, const QString &stepText);
    // What the refusal says, as designed (%1: the starts, %2: the step in seconds).
    static QString overADayText() {
        return QStringLiteral("%1 starts every %2 seconds do not fit in one day: give a shorter "
                              "step or draw fewer classes. No start time was changed.");
    }

    // The draw written and flushed: NUMBER, ZABEG and START of every listed competitor still in
    // the table, merged under the database lock onto the record as the file holds it (a field
    // another terminal changed since this terminal read it is asked about through `questions`;
    // without them the other terminal's value stays). Nothing is stored when one of them lacks
    // a column (a record of fewer days) or a number is held outside the list: `error` or
    // `numberInUse` tells, and the keys are empty.
    struct Written {
        QStringList keys; // the competitors whose fields changed, in list order
        QString error;
        NumberHolder numberInUse;
        JournalResult result; // of the flush
    };
    Written write(TCompetitorTable &table, TEventJournal &journal,
                  MergeQuestions *questions = nullptr,
                  const MergedSave::RunJournal &run = {}) const;

private:
    int classPosition(const QString &className) const;
    void recount();
    void separateRun(int begin, int end);

    const TCompetitorTable &m_table;
    CaselessText m_caseless;
    SeedSource m_seed;
    QString m_clubField = QStringLiteral("TEAM");
    QStringList m_available;
    QStringList m_chosen;
    std::vector<DrawEntry> m_entries;
    int m_pairs = 0;
};
