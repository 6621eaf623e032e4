#include "stringspage.h"

#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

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
    {"AddResLb", "Class;Total;Reserves;Add"},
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
    // The voice call-up of the big start clock (%1: the start time HH:MM, %2: the numbers due),
    // and the espeak-ng voice that says it, in the language of the interface.
    {"VoiceCallUp", "Start %1. Numbers: %2."},
    {"VoiceLanguage", "en-gb"},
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

void StringsCaptions::refresh(QStringList regions, QStringList countries) {
    m_fields = FieldLists(caption(QStringLiteral("CompFields")),
                          caption(QStringLiteral("CompFieldsNames")));
    m_regions = std::move(regions);
    m_countries = std::move(countries);
    Q_EMIT captionsChanged();
}
