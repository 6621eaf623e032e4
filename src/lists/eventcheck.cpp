/*
 * Checks a table of competitors for entries that clash or do not fit together and describes each
 * problem as a Finding. run() passes one output list through the checks, which read the table and
 * append to the list, and then sorts it by kind and first row. Checks for repeats gather rows in
 * Groups, under a text or a folded form of it. A Finding keeps a caption name, a design text and
 * arguments, so its wording is put together only in detail(). applyRename() is the one method that
 * writes to the table, using the Rename a look-alike finding carries.
 */
#include "eventcheck.h"

#include "captions.h"
#include "competitortable.h"
#include "fieldlists.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <optional>

namespace {

const QString NumberKey = QStringLiteral("NUMBER");
const QString ClassKey = QStringLiteral("CLASS");
const QString SurnameKey = QStringLiteral("SURNAME");
const QString NameKey = QStringLiteral("NAME");
const QString TeamKey = QStringLiteral("TEAM");
const QString YearKey = QStringLiteral("BORNYEAR");
const QString StartKey = QStringLiteral("START");

// Upper-case Latin letters and the Cyrillic ones they cannot be told from.
constexpr std::pair<char16_t, char16_t> LookAlikes[] = {
    {u'A', u'А'}, {u'B', u'В'}, {u'C', u'С'}, {u'E', u'Е'}, {u'H', u'Н'}, {u'K', u'К'},
    {u'M', u'М'}, {u'O', u'О'}, {u'P', u'Р'}, {u'T', u'Т'}, {u'X', u'Х'}, {u'Y', u'У'}};

// Knows capitals only, so a text has to be upper-cased first, as lookalikeFold() does. An empty
// result means the letter has no twin and stays as it is.
std::optional<char16_t> cyrillicTwin(QChar c) {
    for (const auto &[latin, cyrillic] : LookAlikes)
        if (c.unicode() == latin)
            return cyrillic;
    return std::nullopt;
}

// Fills %1 ... %9 in one pass, so that an argument holding "%2" stays as it is.
QString fillIn(const QString &text, const QStringList &arguments) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // The length test lets a "%" at the very end through as plain text. One digit is taken, so
        // "%12" is place 1 followed by a "2".
        if (c == u'%' && i + 1 < text.size() && text.at(i + 1) >= u'1' && text.at(i + 1) <= u'9') {
            const qsizetype n = text.at(i + 1).unicode() - u'1';
            // A place without an argument stays as written: with two arguments "%3" comes out as
            // "%3".
            if (n < arguments.size()) {
                out += arguments.at(n);
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

QString caption(const Captions *captions, const char *name, const char *design) {
    const QString text = QString::fromUtf8(design);
    return captions ? captions->captionOr(QString::fromLatin1(name), text) : text;
}

// Leaves `rename` empty, so the finding has no mend until lookalikes() sets one. The untranslated
// text and the arguments are kept apart, so detail() can word the same finding with or without
// captions.
EventCheck::Finding finding(EventCheck::Kind kind, int firstRow, QStringList keys,
                            const char *textName, const char *design, QStringList arguments) {
    EventCheck::Finding f;
    f.kind = kind;
    f.firstRow = firstRow;
    f.keys = std::move(keys);
    f.textName = QString::fromLatin1(textName);
    f.design = QString::fromUtf8(design);
    f.arguments = std::move(arguments);
    return f;
}

// The competitor as a line names it: the number and the surname, or the key.
QString who(const TCompetitorTable &table, int row) {
    QStringList parts;
    for (const QString &key : {NumberKey, SurnameKey}) {
        const QString text = table.FieldValue(row, key);
        if (text != TCompetitorTable::Blank)
            parts.append(text);
    }
    return parts.isEmpty() ? table.KeyAt(row) : parts.join(u' ');
}

// Rows grouped by a text, the groups in the order of their first row.
struct Groups {
    QHash<QString, int> index;
    // A group is made with its first row, so none is empty. The callers add rows in rising order,
    // which makes front() the lowest row of its group.
    std::vector<std::vector<int>> rows;
    void add(const QString &text, int row) {
        const auto it = index.constFind(text);
        if (it != index.constEnd()) {
            rows[size_t(*it)].push_back(row);
            return;
        }
        // The size is taken before the push, so it is the position the new group is about to get.
        index.insert(text, int(rows.size()));
        rows.push_back({row});
    }
};

QStringList keysOf(const TCompetitorTable &table, const std::vector<int> &rows) {
    QStringList keys;
    keys.reserve(qsizetype(rows.size()));
    for (const int row : rows)
        keys.append(table.KeyAt(row));
    return keys;
}

int latinCount(const QString &text) {
    return int(std::count_if(text.cbegin(), text.cend(),
                             [](QChar c) { return c.script() == QChar::Script_Latin; }));
}

// A folded text made once per distinct text.
class FoldCache {
public:
    // The original text alone is the key, so one cache must serve one fold only; a second fold
    // would get the first one's results back.
    template <typename Fold> const QString &of(const QString &text, Fold fold) {
        auto it = m_folded.find(text);
        if (it == m_folded.end())
            it = m_folded.insert(text, fold(text));
        return *it;
    }

private:
    QHash<QString, QString> m_folded;
};

// An age class: a letter for the sex and a number of years, and whether the number is the
// greatest or the least age. Nothing for classes of any age (21, elite) and other names.
struct AgeClass {
    int years = 0;
    bool upTo = true;
};

std::optional<AgeClass> ageClassOf(const QString &cls) {
    // One letter of any script, one or two digits, then letters or nothing. "M14" and "M21E"
    // match; "MW14" and "M100" do not and so have no age limit.
    static const QRegularExpression shape(QStringLiteral("^\\p{L}(\\d{1,2})(\\p{L}*)$"));
    const QRegularExpressionMatch m = shape.match(TCompetitorTable::stripBlanks(cls));
    if (!m.hasMatch())
        return std::nullopt;
    const QString suffix = m.captured(2);
    // Elite classes (an E, Latin or Cyrillic) are open to any age.
    if (suffix.contains(u'E', Qt::CaseInsensitive) || suffix.contains(u'Е') ||
        suffix.contains(u'е'))
        return std::nullopt;
    const int years = m.captured(1).toInt();
    // Up to 20 the number is the greatest age, from 35 on the least: "M18" gives 18 with upTo
    // true, "M40" gives 40 with upTo false. Numbers from 21 to 34 set no limit.
    if (years <= 20)
        return AgeClass{years, true};
    if (years >= 35)
        return AgeClass{years, false};
    return std::nullopt;
}

} // namespace

QString EventCheck::kindName(Kind kind) {
    switch (kind) {
    case Kind::Number:
        return QStringLiteral("number");
    case Kind::Person:
        return QStringLiteral("person");
    case Kind::Lookalike:
        return QStringLiteral("lookalike");
    case Kind::Start:
        return QStringLiteral("start");
    case Kind::Age:
        return QStringLiteral("age");
    }
    return QString();
}

QString EventCheck::Finding::detail(const Captions *captions) const {
    QStringList args = arguments;
    if (kind == Kind::Lookalike && !args.isEmpty()) {
        // The reference below may refer to `designed`, which therefore has to be declared before
        // it and live as long.
        const FieldLists designed;
        const FieldLists &fields = captions ? captions->fieldLists() : designed;
        args[0] = fields.nameOf(args[0]);
    }
    const QString text = captions ? captions->captionOr(textName, design) : design;
    return fillIn(text, args);
}

EventCheck::EventCheck(const QLocale &locale, int eventYear)
    : m_caseless(locale)
    , m_eventYear(eventYear) {}

// "9:05:00" fails by its length and "24:00:00" by its hours. Because the width is fixed, sorting
// such texts as text puts them in clock order, which startTimes() relies on.
bool EventCheck::isClockTime(const QString &text) {
    if (text.size() != 8 || text.at(2) != u':' || text.at(5) != u':')
        return false;
    // The digits are tested one by one since toInt() alone would also accept a sign, as in "+5".
    for (const int i : {0, 1, 3, 4, 6, 7})
        if (text.at(i) < u'0' || text.at(i) > u'9')
            return false;
    const auto part = [&](int at) { return text.mid(at, 2).toInt(); };
    return part(0) < 24 && part(3) < 60 && part(6) < 60;
}

// Latin "m 21" becomes "M 21", loses its blank and ends as "М21" with a Cyrillic letter, the same
// as a Cyrillic "м21". Each character that is not a blank yields one character, so spellings with
// equal folds are equally long once blanks are left out.
QString EventCheck::lookalikeFold(const QString &text) const {
    const QString upper = m_caseless.upper(text);
    QString folded;
    folded.reserve(upper.size());
    for (const QChar c : upper) {
        if (c.isSpace())
            continue;
        const auto twin = cyrillicTwin(c);
        folded += twin ? QChar(*twin) : c;
    }
    return folded;
}

// Upper-casing comes first, so a small ё is caught by the one replacement. Unlike lookalikeFold()
// this keeps blanks and Latin letters, so names that differ in those stay different.
QString EventCheck::personFold(const QString &text) const {
    QString upper = m_caseless.upper(text);
    upper.replace(u'Ё', u'Е');
    return upper;
}

QList<EventCheck::Finding> EventCheck::run(const TCompetitorTable &table) const {
    QList<Finding> out;
    numbers(table, out);
    persons(table, out);
    // A competitor can be the first of both a CLASS and a TEAM finding. The stable sort then keeps
    // the order of these two calls, so CLASS comes first.
    lookalikes(table, ClassKey, out);
    lookalikes(table, TeamKey, out);
    startTimes(table, out);
    ages(table, out);
    // Within a kind, by the first competitor (keys are in key order, so are rows).
    std::stable_sort(out.begin(), out.end(), [](const Finding &a, const Finding &b) {
        return a.kind != b.kind ? a.kind < b.kind : a.firstRow < b.firstRow;
    });
    return out;
}

// Numbers are compared as written, so "7" and "07" are two numbers; stripping only decides whether
// a field counts as empty. If rows 0, 3 and 5 hold "12", there is one finding with firstRow 0 and
// the text "Number 12 is held by 3 competitors".
void EventCheck::numbers(const TCompetitorTable &table, QList<Finding> &out) const {
    const int column = table.columnOf(NumberKey);
    Groups groups;
    for (int row = 0; row < table.Count(); ++row) {
        const QString &number = table.fieldRef(row, column);
        if (!TCompetitorTable::stripBlanks(number).isEmpty())
            groups.add(number, row);
    }
    for (const std::vector<int> &rows : groups.rows)
        if (rows.size() > 1)
            out.append(
                finding(Kind::Number, rows.front(), keysOf(table, rows), "CheckNumber",
                        "Number %1 is held by %2 competitors",
                        {table.fieldRef(rows.front(), column), QString::number(rows.size())}));
}

void EventCheck::persons(const TCompetitorTable &table, QList<Finding> &out) const {
    const int surnameColumn = table.columnOf(SurnameKey);
    const int nameColumn = table.columnOf(NameKey);
    const int yearColumn = table.columnOf(YearKey);
    FoldCache folds;
    const auto fold = [this](const QString &t) { return personFold(t); };
    Groups groups;
    for (int row = 0; row < table.Count(); ++row) {
        const QString &surname = table.fieldRef(row, surnameColumn);
        if (TCompetitorTable::stripBlanks(surname).isEmpty())
            continue; // a vacancy
        // The tabs keep the parts apart, so "AB" with "C" does not meet "A" with "BC". Empty names
        // and years take part too: two rows with the same surname and neither name nor year fall
        // into one group.
        groups.add(folds.of(surname, fold) + u'\t' +
                       folds.of(table.fieldRef(row, nameColumn), fold) + u'\t' +
                       TCompetitorTable::stripBlanks(table.fieldRef(row, yearColumn)),
                   row);
    }
    for (const std::vector<int> &rows : groups.rows) {
        if (rows.size() < 2)
            continue;
        const int first = rows.front();
        out.append(finding(Kind::Person, first, keysOf(table, rows), "CheckPerson",
                           "%1 %2, born %3, is entered %4 times",
                           {table.fieldRef(first, surnameColumn), table.fieldRef(first, nameColumn),
                            table.fieldRef(first, yearColumn), QString::number(rows.size())}));
    }
}

// Groups twice: rows by exact spelling, then the spellings by their fold. In a group of several
// spellings one is chosen as the main one and each of the others gets a finding with a Rename to
// it, so three spellings give two findings.
void EventCheck::lookalikes(const TCompetitorTable &table, const QString &fieldKey,
                            QList<Finding> &out) const {
    const int column = table.columnOf(fieldKey);
    // Each spelling with its competitors, in the order first met.
    Groups spellings;
    for (int row = 0; row < table.Count(); ++row) {
        const QString &text = table.fieldRef(row, column);
        if (!TCompetitorTable::stripBlanks(text).isEmpty())
            spellings.add(text, row);
    }
    // Turns the index round, so that texts[i] and spellings.rows[i] belong to the same spelling.
    QStringList texts(spellings.index.size());
    for (auto it = spellings.index.cbegin(); it != spellings.index.cend(); ++it)
        texts[*it] = it.key();
    Groups alike; // spelling indexes by their folded text
    // What is stored here are positions in `texts`, not table rows.
    for (int i = 0; i < texts.size(); ++i)
        alike.add(lookalikeFold(texts.at(i)), i);

    const auto upperWithoutBlanks = [this](const QString &text) {
        QString upper = m_caseless.upper(text);
        upper.removeIf([](QChar c) { return c.isSpace(); });
        return upper;
    };
    for (const std::vector<int> &group : alike.rows) {
        if (group.size() < 2)
            continue;
        // The spelling most competitors use; on a tie the one with fewer Latin letters, then
        // the one met first.
        const auto better = [&](int a, int b) {
            // True when `a` is preferred. Five competitors win against two; at two against two,
            // Cyrillic "М21" wins over Latin "M21" with 0 Latin letters to 1.
            const size_t na = spellings.rows[size_t(a)].size(),
                         nb = spellings.rows[size_t(b)].size();
            if (na != nb)
                return na > nb;
            return latinCount(texts.at(a)) < latinCount(texts.at(b));
        };
        const int main = *std::min_element(group.begin(), group.end(), better);
        const QString &to = texts.at(main);
        const QString toCount = QString::number(spellings.rows[size_t(main)].size());
        for (const int other : group) {
            if (other == main)
                continue;
            const QString &from = texts.at(other);
            const std::vector<int> &rows = spellings.rows[size_t(other)];
            const QString fromCount = QString::number(rows.size());
            // Where the two differ beyond case and blanks, the letters of `from` that differ.
            const QString a = upperWithoutBlanks(from), b = upperWithoutBlanks(to);
            Finding f;
            // Equal folds already mean equal lengths, so it is the equality that picks this text;
            // the length test guards the indexing of `b` in the loop below.
            if (a == b || a.size() != b.size()) {
                f = finding(Kind::Lookalike, rows.front(), keysOf(table, rows),
                            "CheckLookalikeCase",
                            "%1 \"%2\" (%3) differs from \"%4\" (%5) only by case or blanks",
                            {fieldKey, from, fromCount, to, toCount});
            } else {
                // Where the folds agree but the characters do not, one is a Latin letter and the
                // other its Cyrillic twin. The first such place decides which text is used, and a
                // differing letter is listed once: Latin "TOT" against Cyrillic "ТОТ" gives "TO".
                QString letters;
                bool latin = false;
                for (qsizetype i = 0; i < a.size(); ++i) {
                    if (a.at(i) == b.at(i))
                        continue;
                    if (letters.isEmpty())
                        latin = a.at(i).script() == QChar::Script_Latin;
                    if (!letters.contains(a.at(i)))
                        letters += a.at(i);
                }
                f = latin ? finding(Kind::Lookalike, rows.front(), keysOf(table, rows),
                                    "CheckLookalikeLatin",
                                    "%1 \"%2\" (%3) has the Latin letters %4 where \"%5\" (%6) "
                                    "has Cyrillic ones",
                                    {fieldKey, from, fromCount, letters, to, toCount})
                          : finding(Kind::Lookalike, rows.front(), keysOf(table, rows),
                                    "CheckLookalikeCyrillic",
                                    "%1 \"%2\" (%3) has the Cyrillic letters %4 where \"%5\" (%6) "
                                    "has Latin ones",
                                    {fieldKey, from, fromCount, letters, to, toCount});
            }
            // The spellings go in as written, not folded, because applyRename() compares whole
            // texts exactly.
            f.rename = Rename{fieldKey, from, to};
            out.append(f);
        }
    }
}

void EventCheck::startTimes(const TCompetitorTable &table, QList<Finding> &out) const {
    const int startColumn = table.columnOf(StartKey);
    const int classColumn = table.columnOf(ClassKey);
    FoldCache folds;
    const auto upper = [this](const QString &t) { return m_caseless.upper(t); };
    // Per class (without regard to case): the rows at each start time, times in clock order.
    Groups classes;
    for (int row = 0; row < table.Count(); ++row) {
        const QString &start = table.fieldRef(row, startColumn);
        if (TCompetitorTable::stripBlanks(start).isEmpty())
            continue;
        // A time that cannot be read is reported by itself and kept out of the groups, so the
        // sorting and counting below see clock times only. This comes before the class is read, so
        // it also covers rows without a class.
        if (!isClockTime(start)) {
            out.append(finding(Kind::Start, row, {table.KeyAt(row)}, "CheckStartFormat",
                               "%1: the start time \"%2\" is not HH:MM:SS",
                               {who(table, row), start}));
            continue;
        }
        const QString &cls = table.fieldRef(row, classColumn);
        if (!TCompetitorTable::stripBlanks(cls).isEmpty())
            classes.add(folds.of(cls, upper), row);
    }
    for (const std::vector<int> &rows : classes.rows) {
        std::map<QString, std::vector<int>> byTime;
        for (const int row : rows)
            byTime[table.fieldRef(row, startColumn)].push_back(row);
        if (byTime.size() < 2)
            continue; // one start time for the class: a mass start
        // The usual number of competitors per start time; a clash only where it is one.
        std::map<size_t, int> sizes;
        for (const auto &entry : byTime)
            ++sizes[entry.second.size()];
        // Finds the most frequent group size; on a tie the smaller wins, as the map is in rising
        // order and max_element keeps the first. Single starts at 10:00:00 and 10:01:00 with two
        // at 10:02:00 give {1: 2, 2: 1}, so the usual size is 1 and the pair is reported. Where
        // pairs are usual, the class is passed over.
        const auto usual = std::max_element(sizes.begin(), sizes.end(),
                                            [](auto &a, auto &b) { return a.second < b.second; });
        if (usual->first != 1)
            continue;
        for (const auto &[time, atTime] : byTime) {
            if (atTime.size() < 2)
                continue;
            out.append(finding(Kind::Start, atTime.front(), keysOf(table, atTime),
                               "CheckStartClash",
                               "Class %1: %2 competitors start at %3, the class's other starts "
                               "are one at a time",
                               {table.fieldRef(atTime.front(), classColumn),
                                QString::number(atTime.size()), time}));
        }
    }
}

void EventCheck::ages(const TCompetitorTable &table, QList<Finding> &out) const {
    const int classColumn = table.columnOf(ClassKey);
    const int yearColumn = table.columnOf(YearKey);
    QHash<QString, std::optional<AgeClass>> classes;
    for (int row = 0; row < table.Count(); ++row) {
        const QString &cls = table.fieldRef(row, classColumn);
        // Keyed by the class as written. A class without an age limit is stored too, as an empty
        // optional, so the pattern runs once per spelling.
        auto it = classes.find(cls);
        if (it == classes.end())
            it = classes.insert(cls, ageClassOf(cls));
        if (!*it)
            continue;
        bool ok = false;
        const QString yearText = TCompetitorTable::stripBlanks(table.fieldRef(row, yearColumn));
        const int year = yearText.toInt(&ok);
        if (!ok || yearText.size() != 4)
            continue;
        const AgeClass age = **it;
        // The age is the difference of the years, whatever the birthday. For an event in 2020,
        // someone born in 2005 counts as 15 and is too old for "M14"; someone born in 1986 counts
        // as 34 and is too young for "M35".
        const int years = m_eventYear - year;
        if (age.upTo && years > age.years)
            out.append(finding(Kind::Age, row, {table.KeyAt(row)}, "CheckAgeOld",
                               "%1: born %2, too old for %3 (up to %4 years in %5)",
                               {who(table, row), yearText, cls, QString::number(age.years),
                                QString::number(m_eventYear)}));
        else if (!age.upTo && years < age.years)
            out.append(finding(Kind::Age, row, {table.KeyAt(row)}, "CheckAgeYoung",
                               "%1: born %2, too young for %3 (from %4 years in %5)",
                               {who(table, row), yearText, cls, QString::number(age.years),
                                QString::number(m_eventYear)}));
    }
}

std::array<int, EventCheck::KindCount> EventCheck::counts(const QList<Finding> &findings) {
    // Starts at zero and is indexed by the enum value, so KindCount has to match the number of
    // kinds. The order is also that of %1 to %5 in summary().
    std::array<int, KindCount> n{};
    for (const Finding &f : findings)
        ++n[size_t(f.kind)];
    return n;
}

QString EventCheck::summary(const QList<Finding> &findings, const Captions *captions) {
    if (findings.isEmpty())
        return caption(captions, "CheckNothing",
                       "Nothing found that would hurt at the start or the finish.");
    QStringList n;
    for (const int count : counts(findings))
        n.append(QString::number(count));
    return fillIn(caption(captions, "CheckCounts",
                          "Numbers: %1   People: %2   Look-alikes: %3   Start: %4   Age: %5"),
                  n);
}

// Changes only fields that equal `from` exactly and gives the keys in row order. An invalid rename
// or a column below 0 gives an empty list and leaves the table as it is.
QStringList EventCheck::applyRename(TCompetitorTable &table, const Rename &rename) {
    QStringList changed;
    const int column = table.columnOf(rename.fieldKey);
    if (!rename.isValid() || column < 0)
        return changed;
    for (int row = 0; row < table.Count(); ++row) {
        if (table.fieldRef(row, column) != rename.from)
            continue;
        table.setFieldAt(row, column, rename.to);
        changed.append(table.KeyAt(row));
    }
    return changed;
}
