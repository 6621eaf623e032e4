/*
 * Words the start desk's questions and outcomes and puts a question to the operator in a modal
 * dialog. The wordings go through one lookup that prefers a caption and falls back to the English
 * given beside it; the callers then fill in the place markers. The dialog reads all its texts
 * once, while it is built, so later changes to the question or the captions do not reach an open
 * one. The static entry point builds the dialog, waits for the answer and reduces it to a bool.
 */
#include "startquestiondialog.h"

#include "captions.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {
// Pixels, set as minimums through the buttons' style sheet, so a longer caption can still widen a
// button.
constexpr int ButtonHeight = 72;
constexpr int ButtonWidth = 220;

// Trimming drops the joining blank when either part is missing; with both missing the result is
// empty, and outcome() then leaves the person out.
QString person(const StartOutcome &o) {
    const QString both = o.surname + QLatin1Char(' ') + o.name;
    return both.trimmed();
}
} // namespace

// The text comes back with its markers unfilled, so a caption has to keep the %1 and %2 of the
// English design for the values to appear.
QString StartTexts::text(const char *label, const char *design) const {
    const QString designed = QString::fromUtf8(design);
    return m_captions ? m_captions->captionOr(QLatin1String(label), designed) : designed;
}

QString StartTexts::questionTitle(const StartQuestion &q) const {
    return text("StartAskTitle", "Start %1?").arg(q.number);
}

// The reasons are tested independently, so one question can carry several lines, in this fixed
// order; with none set the list is empty.
QStringList StartTexts::questionLines(const StartQuestion &q) const {
    QStringList lines;
    if (q.has(StartQuestion::AlreadyStarted))
        lines << text("StartAskAlready", "%1 was already started today at %2.")
                     .arg(q.number, q.startedAt);
    if (q.has(StartQuestion::NoCompetitor))
        lines << text("StartAskNoCompetitor", "No competitor has the number %1.").arg(q.number);
    // Trimmed so that number "12" without a competitor reads "12 is marked", with a single blank.
    if (q.has(StartQuestion::MarkedNotStarted))
        lines << text("StartAskMarked", "%1 is marked not started for the day.")
                     .arg(QString(q.number + QLatin1Char(' ') + q.competitor).trimmed());
    if (q.has(StartQuestion::SameCard))
        lines << text("StartAskSameCard", "The card has not left the station since the start of "
                                          "%1: is it another competitor's card?")
                     .arg(q.lastNumber);
    return lines;
}

QString StartTexts::yes() const {
    return text("StartAskYes", "Start");
}

QString StartTexts::no() const {
    return text("StartAskNo", "Do not start");
}

// A success joins only the parts that are there: number "12", no name, class "M21" and time
// "10:05:00" give "12   M21   10:05:00".
QString StartTexts::outcome(const StartOutcome &o) const {
    using Kind = StartOutcome::Kind;
    const QString sep = QStringLiteral("   ");
    switch (o.kind) {
    case Kind::Started: {
        QStringList parts{o.number};
        if (!person(o).isEmpty())
            parts << person(o);
        if (!o.cls.isEmpty())
            parts << o.cls;
        parts << o.time;
        return parts.join(sep);
    }
    case Kind::StartedNotLogged:
        // Both values go into one arg() call, so a "%2" inside the number would not be taken for a
        // marker.
        return text("StartNotLogged", "%1 started at %2, but NOT in the start log yet")
            .arg(o.number, o.time);
    case Kind::NoCard:
        return text("StartNoCard", "%1 NOT started: no card on the station. Lay the card on the "
                                   "station and start again.")
            .arg(o.number);
    case Kind::NoStation:
        return text("StartNoStation", "%1 NOT started: no master station found. Check the "
                                      "station's cable (unplug it and plug it in again) and start "
                                      "again.")
            .arg(o.number);
    case Kind::NoAccess:
        return text("StartNoAccess",
                    "%1 NOT started: no access to the master station. Install the package's udev "
                    "rule 70-orvanta-master-station.rules, then unplug the station and plug it in "
                    "again.")
            .arg(o.number);
    case Kind::WriteFailed:
        return text("StartWriteFailed", "%1 NOT started: the card write failed. Lay the card "
                                        "again and start again.")
            .arg(o.number);
    case Kind::CardTakenOff:
        return text("StartCardTakenOff", "%1 NOT started: the card was taken off during the "
                                         "write; the card may be half written: lay it again.")
            .arg(o.number);
    case Kind::Declined:
        return text("StartDeclined", "%1 not started.").arg(o.number);
    }
    // Reached only by a kind without a case above, which then shows as an empty line.
    return QString();
}

StartQuestionDialog::StartQuestionDialog(const StartQuestion &question, const StartTexts &texts,
                                         QWidget *parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("StartQuestion"));
    setWindowTitle(texts.questionTitle(question));
    setModal(true);
    auto *title = new QLabel(texts.questionTitle(question), this);
    title->setObjectName(QStringLiteral("StartQuestionTitle"));
    QFont big = title->font();
    big.setPointSize(24);
    big.setBold(true);
    title->setFont(big);
    m_text = new QLabel(texts.questionLines(question).join(QLatin1Char('\n')), this);
    m_text->setObjectName(QStringLiteral("StartQuestionText"));
    // Each reason starts on its own line, and a long one wraps instead of widening the dialog.
    m_text->setWordWrap(true);
    QFont body = m_text->font();
    body.setPointSize(18);
    m_text->setFont(body);

    m_yes = new QPushButton(texts.yes(), this);
    m_yes->setObjectName(QStringLiteral("StartQuestionYes"));
    m_no = new QPushButton(texts.no(), this);
    m_no->setObjectName(QStringLiteral("StartQuestionNo"));
    // Their own sheet: the main window's keeps push buttons at the height of a mouse's.
    const QString sheet = QStringLiteral("QPushButton { min-height: %1px; min-width: %2px; }")
                              .arg(ButtonHeight)
                              .arg(ButtonWidth);
    for (QPushButton *b : {m_yes, m_no}) {
        b->setStyleSheet(sheet);
        b->setFont(body);
    }
    m_yes->setDefault(true); // Enter starts; Escape rejects, as any dialog
    connect(m_yes, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_no, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_no);
    buttons->addStretch(1);
    buttons->addWidget(m_yes);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    layout->addWidget(title);
    // The stretch gives spare height to the reasons; title and buttons keep theirs.
    layout->addWidget(m_text, 1);
    layout->addLayout(buttons);
    // Two buttons of 220 and side margins of 24 take 488 pixels, which leaves 72 for button frames
    // and the gap.
    setMinimumWidth(560);
    // Push buttons in a dialog are auto-default, so Enter follows the focus; putting it here keeps
    // Enter, and Space too, on starting.
    m_yes->setFocus();
}

QString StartQuestionDialog::questionText() const {
    return m_text->text();
}

// exec() runs its own event loop: timers and signals go on while the question is open, so what the
// caller read before may have changed on return. Escape or closing the window counts as false.
bool StartQuestionDialog::ask(const StartQuestion &question, const StartTexts &texts,
                              QWidget *parent) {
    StartQuestionDialog dialog(question, texts, parent);
    return dialog.exec() == QDialog::Accepted;
}
