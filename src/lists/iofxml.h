#pragma once

#include "fieldlists.h"
#include "texttable.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

class TCompetitorTable;
struct TEventSettings;

// Entry lists and start lists in the IOF XML 3.0 data standard, the format in which orienteering
// programs exchange them.
//
// Writing: the competitors of `keys` (in that order) become persons with their family and given
// name, birth year (as 1 January of that year), nationality and club; a start list groups them
// by class (classes in the order they first appear, persons in start time order) and gives each
// its bib number, the current day's start time as a date-time in the machine's time zone and its
// start group. The start group has no element of its own in the standard: it is written under
// the start's Extensions in GroupNamespace, which other programs ignore.
//
// Reading: an EntryList or a StartList becomes text rows for the import window: a header row of
// field captions, then one row per person, with a column only for the fields the document fills.
// A start list's start time and bib number are taken from the start of the current day's race
// (its raceNumber), or from the first start when none carries that number.
namespace IofXml {

inline constexpr QStringView Namespace = u"http://www.orienteering.org/datastandard/3.0";
// Some programs write the namespace with "https"; it is read as the same.
inline constexpr QStringView SecureNamespace = u"https://www.orienteering.org/datastandard/3.0";
bool IsIofNamespace(QStringView uri);
inline constexpr QStringView GroupNamespace = u"urn:orvanta-terminal:start-group";
inline constexpr QStringView Creator = u"Orvanta terminal";

// Documents larger than this, with more persons or nested deeper, are refused before anything
// is taken from them.
inline constexpr qint64 MaxBytes = TextTable::MaxBytes;
inline constexpr int MaxPersons = 200000;
inline constexpr int MaxDepth = 64;

// The event as the documents name it: its title and the current day's date (null when the
// schedule's date text is none of the usual forms).
struct EventInfo {
    QString name;
    QDate date;
    int day = 1;
    // `today` gives the year of a date typed without one.
    static EventInfo of(const TEventSettings &settings, const QDate &today);
};

// `now` is the creation time (and stands in for the event date in start times when the date is
// not known).
QByteArray WriteStartList(const TCompetitorTable &table, const QStringList &keys,
                          const EventInfo &event, const QDateTime &now);
QByteArray WriteEntryList(const TCompetitorTable &table, const QStringList &keys,
                          const EventInfo &event, const QDateTime &now);

// Replaces the file at `path` whole with `document`, or leaves it as it was; empty on success,
// else the error to show.
QString WriteFile(const QString &path, const QByteArray &document);

// A day's date from the texts people type: ISO, day.month.year, day/month/year, or day.month
// and day/month in `year`.
QDate ParseDate(const QString &text, int year);
// "2026-07-30T10:00:00+03:00": the local time with the machine's offset at that moment.
QString DateTimeText(const QDateTime &local);

struct ReadResult {
    bool ok = false;
    QString error;        // when !ok: what is wrong, for the user
    ImportNotice notice;  // the same for translation, where the error has a caption
    TextTable::Rows rows; // when ok: the header row of captions, then one row per person
    int persons = 0;
    int teams = 0;     // relay teams (TeamEntry, TeamStart), which are not read
    ImportNotice zone; // when the start times were given at an offset other than this machine's
};
// Nothing but the error comes back from a document that is not well-formed, not an entry list
// or start list of the standard's namespace and version 3.0, over the limits above, or a relay
// list with no individual entry. Start times are converted to this machine's time.
ReadResult Read(QByteArrayView bytes, const FieldLists &fields, int currentDay);
// The same from a file, refusing one over MaxBytes before reading it.
ReadResult ReadFile(const QString &path, const FieldLists &fields, int currentDay);

// True for a path the file dialogs' IOF XML filter names (*.xml, any case).
bool IsXmlPath(const QString &path);

} // namespace IofXml
