#pragma once

#include "caselesstext.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

class Captions;
class TCompetitorTable;

// What in an event's entries will hurt at the start or the finish, found in one pass over the
// table without changing it: a number held twice, a person entered twice, class or club
// spellings that only look alike, start times that will not read or that clash, birth years
// that do not fit the class. Each finding names the competitors it concerns.
class EventCheck {
public:
    enum class Kind { Number, Person, Lookalike, Start, Age };
    static constexpr int KindCount = 5;
    // "number", "person", "lookalike", "start", "age".
    static QString kindName(Kind kind);

    // The one-step mend of a look-alike spelling: every competitor holding `from` in the field
    // gets `to`, the spelling more competitors use.
    struct Rename {
        QString fieldKey; // CLASS or TEAM
        QString from;
        QString to;
        bool isValid() const { return !fieldKey.isEmpty(); }
    };

    struct Finding {
        Kind kind = Kind::Number;
        QStringList keys; // in key order
        // The text: a caption of the Strings page by name, its design text with %1... places,
        // and what goes into them.
        QString textName;
        QString design;
        QStringList arguments;
        Rename rename;     // a look-alike's mend
        int firstRow = -1; // the table row of its first competitor when it was found
        // The text with its places filled, translated when `captions` are given (the field
        // name of a look-alike too), else as designed.
        QString detail(const Captions *captions = nullptr) const;
    };

    // `eventYear`: the year the age classes count in.
    EventCheck(const QLocale &locale, int eventYear);

    // Findings by kind in the order above, within a kind by their first competitor.
    QList<Finding> run(const TCompetitorTable &table) const;

    static std::array<int, KindCount> counts(const QList<Finding> &findings);
    // The counts line at the top of the window, or the line for an event without findings.
    static QString summary(const QList<Finding> &findings, const Captions *captions = nullptr);

    // Renames in the table; gives the keys of the competitors changed (the caller queues them).
    static QStringList applyRename(TCompetitorTable &table, const Rename &rename);

    // "HH:MM:SS" with hours below 24 and minutes and seconds below 60.
    static bool isClockTime(const QString &text);
    // Upper-cased by the locale, blanks removed, the Latin letters that look like Cyrillic ones
    // made Cyrillic: spellings that only look alike fold to one text.
    QString lookalikeFold(const QString &text) const;
    // Upper-cased by the locale with Ё read as Е.
    QString personFold(const QString &text) const;

private:
    void numbers(const TCompetitorTable &table, QList<Finding> &out) const;
    void persons(const TCompetitorTable &table, QList<Finding> &out) const;
    void lookalikes(const TCompetitorTable &table, const QString &fieldKey,
                    QList<Finding> &out) const;
    void startTimes(const TCompetitorTable &table, QList<Finding> &out) const;
    void ages(const TCompetitorTable &table, QList<Finding> &out) const;

    CaselessText m_caseless;
    int m_eventYear;
};
