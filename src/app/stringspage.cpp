#include "stringspage.h"

#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// The name beside each caption. A class of its own, so that the translation pass (which takes
// plain QLabels only) leaves the names alone.
class NameTag : public QLabel {
public:
    using QLabel::QLabel;
};

struct Message {
    const char *name;
    const char *caption;
};

const Message Messages[] = {
    {"CompFields", "NUMBER;CLASS;SURNAME;NAME;TEAM;REGION;BORNYEAR;COUNTRY;COMMENT;MONEY;PAYMENT;"
                   "PHONE;START;ZABEG"},
    {"CompFieldsNames", "Number;Class;Surname;Name;Club;Region;BornYear;Country;Comment;Entry "
                        "fee;Payment;Phone;Start;Group"},
    {"Anywhere", "Anywhere"},
    {"Total", "Total"},
    {"SaveOptions", "Save options"},
    {"PrintNumber", "Print number"},
    {"NotStarted", "Not started"},
    {"IBset", "Import Options"},
    {"IBset1", "Add"},
    {"IBset2", "Replace by number"},
    {"IBset3", "Replace by index"},
    {"IBindex", "Index"},
    {"HeaderIncl", "Header in first line"},
    {"CombSurnN", "Surname and name in one cell"},
    {"SheduleCaption", "#;Day title;Day date;Day place;URL"},
    {"ActiveSpeeds", "Fast;Normal;Slow;Economy"},
    {"ImpossibleOperation", "Impossible operation"},
    {"InUse", "in use"},
    // A number another competitor holds (%1: the number, %2: the holder's name and class).
    {"NumberHeld", "Number %1 is taken: %2"},
    // The competitor editor: another terminal changed or deleted the competitor while it is
    // open; the question after a save met fields changed on both terminals; the question
    // after the competitor was deleted elsewhere.
    {"ChangedElsewhere", "Changed on another terminal"},
    {"DeletedElsewhere", "Deleted on another terminal"},
    {"ConflictTitle", "Changed on another terminal too"},
    {"ConflictIntro", "Another terminal changed these fields while you edited. Choose the value "
                      "to keep in each."},
    {"ConflictTheirs", "Their value"},
    {"ConflictMine", "My value"},
    {"ConflictSave", "Save"},
    {"ConflictBack", "Back to the editor"},
    {"DeletedAskTitle", "Deleted on another terminal"},
    {"DeletedAsk", "This competitor was deleted on another terminal while you edited. Keep what "
                   "you typed as a new competitor?"},
    {"DeletedKeep", "Keep as a new competitor"},
    {"DeletedDrop", "Discard what I typed"},
    {"AddResLb", "Class;Total;Reserves;Add"},
    // The draw's start times refused: they would not fit in one day (%1: the starts, %2: the
    // step in seconds).
    {"DrawOverADay", "%1 starts every %2 seconds do not fit in one day: give a shorter step or "
                     "draw fewer classes. No start time was changed."},
    {"CourseType", "Line course;Score course"},
    // The status shown while the terminal waits for the database file.
    {"WaitingForBase", "Waiting for the database file"},
    // The status shown while the database file is loaded.
    {"LoadingBase", "Loading the database file"},
    // The status after a load that passed over lines (%1: how many), or found the last line
    // without its line end.
    {"SkippedLines", "Lines skipped while loading: %1."},
    {"UnfinishedLine", "The unfinished last line is kept in the backup only."},
    // After an import by index: rows whose first cell held no competitor key (%1: how many).
    {"ImportSkipped", "Rows not imported because their first cell is not a competitor key: %1."},
    // A pasted IOF XML file that names no competitor.
    {"ImportNoPersons", "The file holds no competitors."},
    // The fourth import option: rows meet the competitor of the same surname, name and birth year.
    {"IBset4", "Replace by person"},
    // After an import (%1 added, %2 updated, %3 skipped).
    {"ImportCounts", "Added %1, updated %2, skipped %3."},
    // Rows an import refused (%1: the row counted from 1, the header included; %2: the cell).
    {"ImportBadStart", "Row %1 not imported: the start time \"%2\" is no time of day (h:mm or "
                       "h:mm:ss)."},
    {"ImportBadYear", "Row %1 not imported: the birth year \"%2\" is no year (1985, 85 or "
                      "12.03.1985)."},
    {"ImportMoreRefused", "%1 more rows not imported."},
    // Numbers the import left held by more than one competitor (%1: the numbers).
    {"ImportSharedNumbers", "Numbers held by more than one competitor after the import: %1."},
    // Files and texts an import refuses whole.
    {"ImportNothingMapped", "No column of the file names a competitor field: nothing was "
                            "imported."},
    {"ImportTooLarge", "The file is larger than %1 MB: it is no list of entries. Nothing was "
                       "imported."},
    {"ImportLongField", "Row %1 holds a field of more than %2 characters: the text is no list of "
                        "entries. Nothing was imported."},
    {"ImportNulByte", "Row %1 holds a NUL character: the text is no list of entries. Nothing was "
                      "imported."},
    {"ImportCannotRead", "Cannot read %1: %2"},
    // IOF XML relay lists (%1: the team entries).
    {"ImportRelayOnly", "The file holds team entries only (%1): relay lists are not supported. "
                        "Nothing was imported."},
    {"ImportTeamsLeftOut", "Team entries not imported (relay lists are not supported): %1."},
    // IOF XML start times at another offset (%1 the file's, %2 this computer's, as +03:00).
    {"ImportZoneConverted", "The start times of the file are at UTC%1, this computer's clock at "
                            "UTC%2: they were converted to this computer's time."},
    // The page buttons that are off without an event say why in their hint.
    {"NeedEvent", "Open an event or create a new one first."},
    // The new-event question (%1: the file's path).
    {"NewEventTitle", "New event"},
    {"NewEventName", "Event name"},
    {"NewEventDays", "Number of days"},
    {"NewEventFolder", "Folder"},
    {"NewEventChoose", "Choose folder…"},
    {"NewEventFile", "File: %1"},
    {"NewEventCreate", "Create"},
    {"NewEventCancel", "Cancel"},
    {"NewEventNoName", "Type the event's name."},
    {"NewEventNoFolder", "Choose the folder for the event's file."},
    {"NewEventExists", "The folder holds an event of that name already: %1. Choose another name, "
                       "or open it with Open event."},
    // After another interface scale was chosen.
    {"ScaleNextStart", "The new scale takes effect at the next start of the terminal."},
    // How a card or station operation on the hardware page ended.
    {"CardFormatted", "Card %1 formatted"},
    {"CardNotFormatted", "Card NOT formatted: %1 of 128 cells written. Lay the card on the "
                         "station again and format it again."},
    {"CardNoCard", "No card on the station. Lay the card on the station and try again."},
    {"CardNoStation", "No master station found. Plug the station in (or unplug it and plug it in "
                      "again) and try again."},
    {"CardNoAccess", "No access to the master station. Install the package's udev rule "
                     "70-orvanta-master-station.rules (the .deb package does), then unplug the "
                     "station and plug it in again."},
    {"CardNotWritten", "The card was NOT written: it read back otherwise. Lay the card on the "
                       "station again and try again."},
    {"CardActiveOn", "Active mode card ready (%1): punch it at each station to switch active "
                     "mode on"},
    {"CardActiveOff", "Active mode off card ready: punch it at each station"},
    {"CardBatteryCheck", "Battery check card ready: punch it at a station, and the station's "
                         "beeps tell the state of its battery"},
    {"CardBeaconOn", "Beacon mode card ready: punch it at each station"},
    {"CardBeaconOff", "Beacon mode off card ready: punch it at each station"},
    {"CardDelay", "Repeat delay card ready: punch it at each station"},
    {"CardPin", "PIN card ready: punch it at each station"},
    {"CardCellRead", "Cell %1 read: %2"},
    {"CardCellWritten", "Cell %1 sent to the card: %2 (Read checks it)"},
    {"CardReadAll", "Card read: all 128 cells"},
    {"CardReadPart", "Card read only up to cell %1. Lay the card on the station again and read it "
                     "again."},
    {"CardWrittenAll", "Card written: all 128 cells checked"},
    {"CardWrittenPart", "Card NOT written: %1 of 128 cells checked. Lay the card on the station "
                        "again and write it again."},
    {"CardPunches", "Punches read: %1"},
    {"CardPunchesPart", "Only %1 punches read: the card left the station. Lay it again and read "
                        "again."},
    {"StationBeeped", "The station beeped"},
    {"SetupFailed", "The station was NOT set up: the card read back otherwise. Lay the card on "
                    "the station again and try again."},
    {"ReaderNoFile", "The reader runs WITHOUT an output file: the cards read are not saved. Choose "
                     "the output file to keep them."},
    // The voice call-up of the big start clock (%1: the start time HH:MM, %2: the numbers due),
    // and the espeak-ng voice that says it, in the language of the interface.
    {"VoiceCallUp", "Start %1. Numbers: %2."},
    {"VoiceLanguage", "en-gb"},
    // The start desk's outcome line (%1: the number, %2: the start time).
    {"StartNotLogged", "%1 started at %2, but NOT in the start log yet"},
    {"StartNoCard", "%1 NOT started: no card on the station. Lay the card on the station and start "
                    "again."},
    {"StartNoStation", "%1 NOT started: no master station found. Check the station's cable "
                       "(unplug it and plug it in again) and start again."},
    {"StartNoAccess", "%1 NOT started: no access to the master station. Install the package's "
                      "udev rule 70-orvanta-master-station.rules, then unplug the station and "
                      "plug it in again."},
    {"StartWriteFailed", "%1 NOT started: the card write failed. Lay the card again and start "
                         "again."},
    {"StartCardTakenOff", "%1 NOT started: the card was taken off during the write; the card may "
                          "be half written: lay it again."},
    {"StartDeclined", "%1 not started."},
    // The question before a start that may be a mistake (%1: the number).
    {"StartAskTitle", "Start %1?"},
    {"StartAskAlready", "%1 was already started today at %2."},
    {"StartAskNoCompetitor", "No competitor has the number %1."},
    {"StartAskMarked", "%1 is marked not started for the day."},
    {"StartAskSameCard", "The card has not left the station since the start of %1: is it another "
                         "competitor's card?"},
    {"StartAskYes", "Start"},
    {"StartAskNo", "Do not start"},
    // The competitor editor's questions (%1: how many competitors) and their answers.
    {"EditCountQuestion", "Change %1 competitors?"},
    {"SaveCountQuestion", "Save the changes in all %1 competitors?"},
    {"MakeVacantQuestion",
     "Make the place vacant? The surname, name, club, year and phone are cleared."},
    {"DeleteQuestion", "Delete the competitor?"},
    {"DiscardTypedQuestion", "Close the editor without saving what was typed?"},
    {"AnswerYes", "Yes"},
    {"AnswerNo", "No"},
    // The event check's texts (the kinds' lines with their places, the counts, the mend).
    {"CheckNumber", "Number %1 is held by %2 competitors"},
    {"CheckPerson", "%1 %2, born %3, is entered %4 times"},
    {"CheckLookalikeLatin",
     "%1 \"%2\" (%3) has the Latin letters %4 where \"%5\" (%6) has Cyrillic ones"},
    {"CheckLookalikeCyrillic",
     "%1 \"%2\" (%3) has the Cyrillic letters %4 where \"%5\" (%6) has Latin ones"},
    {"CheckLookalikeCase", "%1 \"%2\" (%3) differs from \"%4\" (%5) only by case or blanks"},
    {"CheckStartFormat", "%1: the start time \"%2\" is not HH:MM:SS"},
    {"CheckStartClash",
     "Class %1: %2 competitors start at %3, the class's other starts are one at a time"},
    {"CheckAgeOld", "%1: born %2, too old for %3 (up to %4 years in %5)"},
    {"CheckAgeYoung", "%1: born %2, too young for %3 (from %4 years in %5)"},
    {"CheckCounts", "Numbers: %1   People: %2   Look-alikes: %3   Start: %4   Age: %5"},
    {"CheckNothing", "Nothing found that would hurt at the start or the finish."},
    {"CheckRename", "Rename to \"%1\""},
    {"CheckRenameQuestion", "Rename %1 \"%2\" to \"%3\" in %4 competitors?"},
    {"CheckClose", "Close"},
};
} // namespace

StringsPage::StringsPage(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("StringsTS"));
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(scroll);
    auto *grid = new QGridLayout(content);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setHorizontalSpacing(16);
    int row = 0;
    for (const Message &m : Messages) {
        const QString name = QString::fromLatin1(m.name);
        auto *tag = new NameTag(name, content);
        tag->setStyleSheet(QStringLiteral("color: #5A6B7F;"));
        auto *label = new QLabel(QString::fromUtf8(m.caption), content);
        label->setObjectName(name);
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(tag, row, 0, Qt::AlignTop);
        grid->addWidget(label, row, 1);
        ++row;
        m_labels.insert(name, label);
        m_order.append(name);
    }
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(row, 1);
    scroll->setWidget(content);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
}

QString StringsPage::caption(const QString &labelName) const {
    const QLabel *l = label(labelName);
    return l ? l->text() : QString();
}

StringsCaptions::StringsCaptions(const StringsPage &page, QObject *parent)
    : Captions(parent)
    , m_page(page) {}

QString StringsCaptions::text(const QString &design) const {
    if (m_table.isEmpty() || design.isEmpty() || m_table.isTranslation(design))
        return design;
    const QString shown = m_table.lookupMessage(design);
    if (!shown.isEmpty())
        return shown;
    const bool words =
        std::any_of(design.begin(), design.end(), [](QChar c) { return c.isLetter(); });
    if (words && !m_untranslated.contains(design))
        m_untranslated.append(design);
    return design;
}

void StringsCaptions::refresh(QStringList regions, QStringList countries) {
    m_fields = FieldLists(caption(QStringLiteral("CompFields")),
                          caption(QStringLiteral("CompFieldsNames")));
    m_regions = std::move(regions);
    m_countries = std::move(countries);
    Q_EMIT captionsChanged();
}
