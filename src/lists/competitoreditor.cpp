/*
 * Keeps the state behind the competitor editor: box texts and ticks, marks for values that are not
 * listed, which buttons are enabled, and the result. The caller fills the boxes, then run()
 * prepares them in FormShow(), hands control to the modal dialog, tidies them in FormHide() and
 * returns the result. In between the dialog passes on typing, keys and left boxes, and the
 * handlers correct the texts and signal the view. finish() fixes the result, after which leaving a
 * box, keys and buttons have no further effect. The table is only read here; the caller collects
 * the values afterwards.
 */
#include "competitoreditor.h"

#include "captions.h"
#include "competitortable.h"
#include "timeofday.h"

#include <QSet>

#include <algorithm>

const QString CompetitorEditor::Differs = QStringLiteral("<>");
// Has the shape of a time with its two colons. normaliseStart() lets it pass without reading it as
// one.
const QString CompetitorEditor::StartDiffers = QStringLiteral("<>:<>:<>");
const QString CompetitorEditor::Ok = QStringLiteral("OK");
const QString CompetitorEditor::Cancel = QStringLiteral("CANCEL");
const QString CompetitorEditor::MoveToVacant = QStringLiteral("MOVE_TO_VACANT");
const QString CompetitorEditor::DeleteCompetitor = QStringLiteral("DELETE_COMPETITOR");
const QString CompetitorEditor::EditorCaption = QStringLiteral("Editor");
const QString CompetitorEditor::MultiLineCaption = QStringLiteral("Multi-line editor");

namespace {
// Indexed by box number, as are the ticks below, so both lists must keep the order of the Box
// values. enterPressed() walks the boxes in that order too.
const char *const BoxKeys[CompetitorEditor::BoxCount] = {
    "NUMBER",  "CLASS", "SURNAME", "NAME",  "TEAM",    "REGION", "BORNYEAR",
    "COUNTRY", "PHONE", "COMMENT", "MONEY", "PAYMENT", "START",  "ZABEG"};
// Ticked when the terminal starts.
constexpr bool TickedAtStart[CompetitorEditor::BoxCount] = {
    false, true, true, true, true, true, true, true, false, false, false, false, false, false};
const QString NotStartedDesign = QStringLiteral("Not started");
const QString IsStart = QStringLiteral("ISSTART");
} // namespace

CompetitorEditor::CompetitorEditor(const TCompetitorTable &table, const Captions &captions,
                                   LocalReader local, const QLocale &locale, QObject *parent)
    : QObject(parent)
    , m_table(table)
    , m_captions(captions)
    , m_local(std::move(local))
    , m_caseless(locale)
    , m_caption(EditorCaption)
    , m_result(Cancel) {
    for (int b = 0; b < BoxCount; ++b)
        m_boxes[size_t(b)].ticked = TickedAtStart[b];
}

// A box number out of range gives an empty key instead of reading past the array.
QString CompetitorEditor::keyOf(int box) {
    return box >= 0 && box < BoxCount ? QString::fromLatin1(BoxKeys[box]) : QString();
}

QStringList CompetitorEditor::choices(int box) const {
    switch (box) {
    case Class:
        return m_classes;
    case Name:
        return m_names;
    case Team:
        return m_teams;
    case Region:
        return m_captions.regions();
    case Country:
        return m_captions.countries();
    default:
        return {};
    }
}

bool CompetitorEditor::markShown(int box) const {
    switch (box) {
    case Class:
        return m_classMark;
    case Team:
        return m_teamMark;
    case Region:
        return m_regionMark;
    case Start:
        return m_startMark;
    default:
        return false;
    }
}

QString CompetitorEditor::notStartedCaption() const {
    return m_captions.captionOr(QStringLiteral("NotStarted"), NotStartedDesign);
}

QStringList CompetitorEditor::distinctSorted(const QString &key) const {
    // Exact duplicates go first (cheap on a large event), then the few texts left are sorted
    // and texts equal without regard to case kept once, the first in table order.
    QSet<QString> seen;
    QStringList texts;
    for (int row = 0; row < m_table.Count(); ++row) {
        const QString value = m_table.FieldValue(row, key);
        if (!seen.contains(value)) {
            seen.insert(value);
            texts.append(value);
        }
    }
    // The sort key of each text is worked out once here and not at every comparison.
    std::vector<std::pair<CaselessText::Key, QString>> keyed;
    keyed.reserve(size_t(texts.size()));
    for (const QString &t : std::as_const(texts))
        keyed.emplace_back(m_caseless.sortKey(t), t);
    // Equal texts now stand side by side, so the loop only has to look at the one before. The
    // stable sort keeps table order among them: of "M21", "m21" and "W21", the first two are equal
    // without regard to case, so "M21" and "W21" remain.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    QStringList result;
    for (size_t i = 0; i < keyed.size(); ++i)
        if (i == 0 || keyed[i - 1].first.compare(keyed[i].first) != 0)
            result.append(keyed[i].second);
    return result;
}

// To be called before run(), because FormShow() already matches the class against this list.
void CompetitorEditor::buildLists() {
    m_classes = distinctSorted(QStringLiteral("CLASS"));
    m_teams = distinctSorted(QStringLiteral("TEAM"));
    Q_EMIT boxesChanged();
}

void CompetitorEditor::fillFrom(int row) {
    for (int b = 0; b < BoxCount; ++b)
        m_boxes[size_t(b)].text = m_table.FieldValue(row, keyOf(b));
    // The field holds the caption's own text and not a flag, so the tick is read by comparing with
    // the very text that notStartedValue() writes.
    m_notStartedTicked = m_table.FieldValue(row, IsStart) == notStartedCaption();
    m_elsewhere = Elsewhere::None;
    Q_EMIT boxesChanged();
}

// Called once for each further competitor. With the teams A, A and B the box starts as A, stays A
// after the second row and turns into the differs mark at the third. It then keeps the mark even
// if a fourth row has A again, because A is not equal to the mark.
void CompetitorEditor::markDifferences(int row) {
    for (int b = 0; b < BoxCount; ++b) {
        BoxState &box = m_boxes[size_t(b)];
        if (m_table.FieldValue(row, keyOf(b)) != box.text)
            box.text = differsText(b);
    }
    Q_EMIT boxesChanged();
}

// Empties only the texts; the ticks and the not-started tick stay as they were, so the caller sets
// the latter itself.
void CompetitorEditor::clearBoxes() {
    for (BoxState &box : m_boxes)
        box.text.clear();
    m_elsewhere = Elsewhere::None;
    Q_EMIT boxesChanged();
}

void CompetitorEditor::setElsewhere(Elsewhere elsewhere) {
    m_elsewhere = elsewhere;
    Q_EMIT boxesChanged();
}

QString CompetitorEditor::elsewhereText() const {
    switch (m_elsewhere) {
    case Elsewhere::Changed:
        return m_captions.captionOr(QStringLiteral("ChangedElsewhere"),
                                    QStringLiteral("Changed on another terminal"));
    case Elsewhere::Deleted:
        return m_captions.captionOr(QStringLiteral("DeletedElsewhere"),
                                    QStringLiteral("Deleted on another terminal"));
    case Elsewhere::None:
        break;
    }
    return QString();
}

void CompetitorEditor::setCaption(const QString &caption) {
    m_caption = caption;
    Q_EMIT boxesChanged();
}

void CompetitorEditor::setNumberTickEnabled(bool on) {
    m_numberTickEnabled = on;
    Q_EMIT boxesChanged();
}

void CompetitorEditor::setRemovalAllowed(bool on) {
    m_removalAllowed = on;
    // The two removal buttons depend on this permission, so they are worked out again before the
    // view is told.
    followClass();
    Q_EMIT boxesChanged();
}

// Sends no signal, unlike the setters around it, so it belongs before the window is shown.
void CompetitorEditor::setEditCount(int count) {
    m_editCount = count;
}

// Compares with the texts as FormShow() left them, so its own tidying does not count as typing,
// and a text typed back to what it was is no change.
bool CompetitorEditor::hasTypedChanges() const {
    for (int b = 0; b < BoxCount; ++b)
        if (m_boxes[size_t(b)].text != m_opened[size_t(b)])
            return true;
    return m_notStartedTicked != m_openedNotStarted;
}

void CompetitorEditor::setNotStartedEnabled(bool on) {
    m_notStartedEnabled = on;
    Q_EMIT boxesChanged();
}

void CompetitorEditor::setNotStartedTicked(bool on) {
    m_notStartedTicked = on;
    Q_EMIT boxesChanged();
}

// No value means "leave the field as each record has it", which is different from an empty text, a
// value that is stored.
std::optional<QString> CompetitorEditor::valueToStore(int box) const {
    const QString &t = text(box);
    if (t == differsText(box))
        return std::nullopt;
    return t;
}

QString CompetitorEditor::notStartedValue() const {
    return m_notStartedTicked ? notStartedCaption() : TCompetitorTable::Blank;
}

// The result is read after showModal() returns, so the dialog must block until it is closed.
// m_dialog is set only for that time, as ask() puts its questions through it.
QString CompetitorEditor::run(EditorDialog &dialog) {
    FormShow();
    m_dialog = &dialog;
    dialog.showModal(*this);
    m_dialog = nullptr;
    FormHide();
    return m_result;
}

bool CompetitorEditor::ask(const char *labelName, const char *design, const QString &argument) {
    // With no window open there is nobody to ask, and the answer counts as yes.
    if (!m_dialog)
        return true;
    QString question =
        m_captions.captionOr(QString::fromLatin1(labelName), QString::fromUtf8(design));
    // Filled in only when there is an argument, since QString::arg() warns about a text without a
    // place marker.
    if (!argument.isEmpty())
        question = question.arg(argument);
    return m_dialog->confirm(question);
}

bool CompetitorEditor::askToDiscard() {
    return !hasTypedChanges() ||
           ask("DiscardTypedQuestion", "Close the editor without saving what was typed?");
}

void CompetitorEditor::FormShow() {
    // A result left from the last use is never read as this one's: closing the window without
    // a button or a key means cancel.
    m_result = Cancel;
    m_finished = false;
    m_shown = true;
    m_startMark = false;
    // The stored blank is shown as an empty box; FormHide() turns empty boxes back into it.
    for (BoxState &box : m_boxes)
        if (box.text == TCompetitorTable::Blank)
            box.text.clear();
    // Treats the class as if its box had just been left: this takes over the listed spelling,
    // loads the matching names and sets the buttons.
    CLASSExit();
    recomputeMarks();
    // Copied only after the steps above have changed the texts, otherwise their changes would look
    // like typed ones and bring up the question on closing.
    for (int b = 0; b < BoxCount; ++b)
        m_opened[size_t(b)] = m_boxes[size_t(b)].text;
    m_openedNotStarted = m_notStartedTicked;
    int first = -1;
    for (int b = 0; b < BoxCount && first < 0; ++b)
        if (boxEnabled(b))
            first = b;
    // With no box enabled the focus would have no place to go, so the surname is ticked and takes
    // it.
    if (first < 0) {
        m_boxes[Surname].ticked = true;
        first = Surname;
    }
    m_focus = first;
    Q_EMIT boxesChanged();
    Q_EMIT focusRequested(first);
}

// Runs before the caller reads any value, so a box with nothing but blanks reaches it as the
// stored blank.
void CompetitorEditor::FormHide() {
    m_shown = false;
    for (BoxState &box : m_boxes) {
        box.text = TCompetitorTable::stripBlanks(box.text);
        if (box.text.isEmpty())
            box.text = TCompetitorTable::Blank;
    }
    Q_EMIT boxesChanged();
}

void CompetitorEditor::setText(int box, const QString &text) {
    // An unchanged text ends here without a signal, so a view that writes the text back on
    // boxesChanged does not go round in circles.
    if (box < 0 || box >= BoxCount || m_boxes[size_t(box)].text == text)
        return;
    m_boxes[size_t(box)].text = text;
    // The buttons follow the class box as it is typed, not only when it is left.
    if (box == Class && m_shown && !m_finished)
        followClass();
    Q_EMIT boxesChanged();
}

void CompetitorEditor::setTicked(int box, bool on) {
    if (box < 0 || box >= BoxCount || !tickEnabled(box) || ticked(box) == on)
        return;
    m_boxes[size_t(box)].ticked = on;
    Q_EMIT boxesChanged();
}

// Returns a correction for the view, or nothing when the text may stay as typed; the box gets the
// final text either way. The surname is changed only while it is one letter long, so later letters
// keep the case they were typed in.
std::optional<BoxEdit> CompetitorEditor::typed(int box, const QString &text, int caret) {
    std::optional<BoxEdit> edit;
    if (box == Surname) {
        if (text.size() == 1) {
            const QString up = m_caseless.upper(text);
            edit = BoxEdit{up, int(up.size()), 0};
        }
    } else if (box == Name || box == Team || box == Region) {
        // A caret at 1 means that the first letter was just typed, perhaps before a completed
        // rest. "anna" becomes "Anna" with 1 and 3, the end of the capital and the length of what
        // follows. The capital's own length is used because an upper-case form can be longer than
        // its letter, as ß becomes SS.
        if (caret == 1 && !text.isEmpty()) {
            const QString first = m_caseless.upper(text.left(1));
            const QString whole = first + text.mid(1);
            edit = BoxEdit{whole, int(first.size()), int(whole.size() - first.size())};
        }
    }
    setText(box, edit ? edit->text : text);
    return edit;
}

// Puts in the colons while a start time is typed: "12" becomes "12:" and "12:30" becomes "12:30:".
// Backspace has to work the other way: taking the colon off "12:" leaves "12", which is shortened
// to "1", so the colon and the digit before it go together.
std::optional<BoxEdit> CompetitorEditor::startTyping(const QString &text, bool backspace) {
    if (backspace) {
        if (text.size() == 2 || text.size() == 5) {
            const QString shorter = text.left(text.size() - 1);
            return BoxEdit{shorter, int(shorter.size()), 0};
        }
        return std::nullopt;
    }
    QString t = text;
    if (t.size() == 2)
        t += u':';
    if (t.size() == 5)
        t += u':';
    if (t == text)
        return std::nullopt;
    return BoxEdit{t, int(t.size()), 0};
}

std::optional<BoxEdit> CompetitorEditor::keyReleased(int box, const QString &text, bool backspace) {
    std::optional<BoxEdit> edit;
    if (box == Start)
        edit = startTyping(text, backspace);
    setText(box, edit ? edit->text : text);
    return edit;
}

// Years up to 19 belong to the 2000s and 20 to 99 to the 1900s: "7" gives 2007, "19" gives 2019,
// "20" gives 1920 and "85" gives 1985. Larger numbers keep their value, so a second pass over a
// completed year changes nothing. Text that is no number, or a negative one, comes back as typed.
QString CompetitorEditor::normaliseYear(const QString &text) {
    bool ok = false;
    const qlonglong year = text.toLongLong(&ok);
    if (!ok || year < 0)
        return text;
    if (year <= 19)
        return QString::number(year + 2000);
    if (year <= 99)
        return QString::number(year + 1900);
    return QString::number(year);
}

// An empty box and the differs mark are not values of their own, so neither is marked as missing
// from the list.
bool CompetitorEditor::unlisted(const QString &text, const QStringList &choices) const {
    if (text.isEmpty() || text == Differs)
        return false;
    const QString typed = m_caseless.upper(text);
    return std::none_of(choices.cbegin(), choices.cend(),
                        [&](const QString &choice) { return m_caseless.upper(choice) == typed; });
}

// Takes over the listed spelling, so "m21" becomes "M21" when the list has that, and classes or
// teams do not split by case. A text without a match stays as typed and is marked.
void CompetitorEditor::matchChoice(int box, const QStringList &choices, bool &mark) {
    BoxState &state = m_boxes[size_t(box)];
    const QString typed = m_caseless.upper(state.text);
    for (const QString &choice : choices) {
        if (m_caseless.upper(choice) == typed) {
            state.text = choice;
            break;
        }
    }
    mark = unlisted(state.text, choices);
}

// Sets the marks without touching the texts, so opening a record does not by itself respell its
// team or region.
void CompetitorEditor::recomputeMarks() {
    m_classMark = unlisted(text(Class), m_classes);
    m_teamMark = unlisted(text(Team), m_teams);
    m_regionMark = unlisted(text(Region), m_captions.regions());
}

// The names come from a local file chosen by the first character of the class: "M21" reads
// "M_names.txt". The old list is cleared first, so with no class, no reader or no such file there
// are no suggestions left from another class.
void CompetitorEditor::loadNames() {
    m_names.clear();
    const QString cls = text(Class);
    if (cls.isEmpty() || !m_local)
        return;
    if (const auto lines = m_local(cls.left(1) + QStringLiteral("_names.txt")))
        m_names = *lines;
}

// The spelling is settled first, because the first letter goes into the name of the file that
// loadNames() asks for.
void CompetitorEditor::CLASSExit() {
    matchChoice(Class, m_classes, m_classMark);
    loadNames();
    followClass();
}

// A competitor with a class can only be moved to vacant and one without a class only deleted, so
// at most one of the two buttons is enabled. An edit of several has neither.
void CompetitorEditor::followClass() {
    if (multiLine() || !m_removalAllowed) {
        m_moveToVacantEnabled = false;
        m_deleteEnabled = false;
        return;
    }
    const bool hasClass = !TCompetitorTable::stripBlanks(text(Class)).isEmpty();
    m_moveToVacantEnabled = hasClass;
    m_deleteEnabled = !hasClass;
}

void CompetitorEditor::leaveBox(int box) {
    // A box can still lose the focus while the window closes; by then its text must stay as the
    // save left it.
    if (!m_shown || m_finished)
        return;
    switch (box) {
    case Class:
        CLASSExit();
        break;
    case Team:
        matchChoice(Team, m_teams, m_teamMark);
        break;
    case Region:
        matchChoice(Region, m_captions.regions(), m_regionMark);
        break;
    case BornYear:
        m_boxes[BornYear].text = normaliseYear(text(BornYear));
        break;
    case Start:
        normaliseStart();
        break;
    default:
        return;
    }
    Q_EMIT boxesChanged();
}

// The variable refers to the box itself, so a readable time is replaced by its stored form in
// place. An unreadable one stays as typed for the user to correct, and the mark makes
// SaveBtnClick() refuse it.
void CompetitorEditor::normaliseStart() {
    QString &start = m_boxes[Start].text;
    if (start == StartDiffers) {
        m_startMark = false;
        return;
    }
    const std::optional<QString> stored = StartTimeText(start);
    if (stored)
        start = *stored;
    m_startMark = !stored;
}

void CompetitorEditor::setFocusBox(int box) {
    m_focus = box;
    Q_EMIT focusRequested(box);
}

// Moves to the next enabled box and skips disabled ones; from the last enabled box Enter saves.
void CompetitorEditor::enterPressed(int box) {
    if (m_finished)
        return;
    for (int b = box + 1; b < BoxCount; ++b) {
        if (boxEnabled(b)) {
            setFocusBox(b);
            return;
        }
    }
    // The next enabled box is back at the start of the tab order.
    SaveBtnClick(Button::Save);
}

// True means that the window may close, false that the user wants to go on typing.
bool CompetitorEditor::escapePressed() {
    if (m_finished)
        return true;
    if (!askToDiscard())
        return false;
    finish(Cancel);
    return true;
}

// Does not call finish(): the result is still the Cancel that FormShow() set, which is right for a
// window closed by its frame.
bool CompetitorEditor::closeRequested() {
    if (m_finished || !m_shown)
        return true;
    return askToDiscard();
}

bool CompetitorEditor::functionKey(int qtKey) {
    if (m_finished)
        return false;
    if (qtKey == Qt::Key_F2 && nextNumberEnabled()) {
        NextNumBtnClick();
        return true;
    }
    // One key serves both removals, which works because followClass() never enables the two
    // together.
    if (qtKey == Qt::Key_F8) {
        if (m_moveToVacantEnabled) {
            SaveBtnClick(Button::MoveToVacant);
            return true;
        }
        if (m_deleteEnabled) {
            SaveBtnClick(Button::Delete);
            return true;
        }
    }
    return false;
}

// One above the highest number in use, so gaps are not filled: 1, 2 and 7 give 8, and an empty
// table gives 1. Numbers that cannot be read as integers are passed over.
QString CompetitorEditor::nextFreeNumber(const TCompetitorTable &table) {
    const int column = table.columnOf(QStringLiteral("NUMBER"));
    qlonglong highest = 0;
    for (int row = 0; row < table.Count(); ++row) {
        bool ok = false;
        const qlonglong n = table.fieldRef(row, column).toLongLong(&ok);
        if (ok)
            highest = std::max(highest, n);
    }
    return QString::number(highest + 1);
}

void CompetitorEditor::NextNumBtnClick() {
    m_boxes[Number].text = nextFreeNumber(m_table);
    Q_EMIT boxesChanged();
}

// The highest is optional so that a fee of 0 can be told from no readable fee at all, which gives
// the stored blank. Classes are compared without regard to case.
QString CompetitorEditor::highestFeeOf(const QString &className) const {
    const QString wanted = m_caseless.upper(className);
    std::optional<qlonglong> highest;
    for (int row = 0; row < m_table.Count(); ++row) {
        if (m_caseless.upper(m_table.FieldValue(row, QStringLiteral("CLASS"))) != wanted)
            continue;
        bool ok = false;
        const qlonglong fee = m_table.FieldValue(row, QStringLiteral("MONEY")).toLongLong(&ok);
        if (ok && (!highest || fee > *highest))
            highest = fee;
    }
    return highest ? QString::number(*highest) : TCompetitorTable::Blank;
}

void CompetitorEditor::SaveBtnClick(Button button) {
    if (m_finished)
        return;
    // Enter or a function key can get here without the box being left, so the year is completed
    // once more.
    m_boxes[BornYear].text = normaliseYear(text(BornYear));
    switch (button) {
    case Button::Save:
        // A start that is no time of day is not stored: the box is marked and keeps the focus.
        normaliseStart();
        if (m_startMark) {
            Q_EMIT boxesChanged();
            setFocusBox(Start);
            return;
        }
        // A "no" returns before finish(), so the window stays open with everything typed. The same
        // holds for the questions below.
        if (multiLine() && m_editCount > SaveWithoutAskingUpTo &&
            !ask("SaveCountQuestion", "Save the changes in all %1 competitors?",
                 QString::number(m_editCount)))
            return;
        finish(Ok);
        return;
    case Button::Exit:
        escapePressed();
        return;
    case Button::MoveToVacant:
        if (!ask("MakeVacantQuestion",
                 "Make the place vacant? The surname, name, club, year and phone are cleared."))
            return;
        // Number, class, start and ZABEG are not in this list, so the place keeps them for whoever
        // takes it next.
        for (int b : {Surname, Name, Team, Region, BornYear, Country, Phone, Comment, Payment})
            m_boxes[size_t(b)].text = TCompetitorTable::Blank;
        // The fee of the person who left gives way to the highest one found in the class. This
        // relies on the class box not being emptied above.
        m_boxes[Money].text = highestFeeOf(text(Class));
        finish(MoveToVacant);
        return;
    case Button::Delete:
        if (!ask("DeleteQuestion", "Delete the competitor?"))
            return;
        finish(DeleteCompetitor);
        return;
    }
}

void CompetitorEditor::finish(const QString &result) {
    m_result = result;
    // Set before the signals go out, so that handlers they set off, such as a box losing the
    // focus, already find the editor finished.
    m_finished = true;
    Q_EMIT boxesChanged();
    Q_EMIT finished(result);
}
