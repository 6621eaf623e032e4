/*
 * Builds a modal window around one read and carries a decision from a touch to the log. The
 * situation is taken once, at construction, and decides which forms are offered. The buttons of
 * the assign, choose and status forms hand a decision to offer(), which keeps it in m_offered and
 * either writes it at once or shows the confirm form with the results it changes. write() applies
 * m_offered and closes the window, locks the forms or reports a refusal. m_appended records
 * whether a decision was taken up, and decide() returns it to the caller.
 */
#include "readdecisiondialog.h"

#include "numberkeypad.h"
#include "touchwindows.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

namespace {

const char *const kGood = "color: #1B5E20;";
const char *const kWarn = "color: #E65100; font-weight: bold;";
const char *const kBad = "color: #C62828; font-weight: bold;";

// The statuses an official sets, in the order of their buttons, with their design captions.
struct StatusCaption {
    const char *status;
    const char *caption;
};
// This table gives both the order of the status buttons and the captions used in result texts, so
// a new row adds a button and a caption together. The status text also becomes part of the
// button's object name.
constexpr StatusCaption kStatuses[] = {
    {"OK", "OK"},
    {"MP", "Mispunch"},
    {"DNF", "Did not finish"},
    {"DNS", "Did not start"},
    {"OT", "Over time"},
    {"DSQ", "Disqualified"},
};

// The font comes by value, so the caller's own font stays as it is. It has to be sized in points,
// since pointSizeF gives -1 for a font sized in pixels.
QFont scaled(QFont font, double factor, bool bold) {
    font.setPointSizeF(font.pointSizeF() * factor);
    font.setBold(bold);
    return font;
}

QLabel *wrappedLabel(QWidget *parent, const QString &name) {
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    return label;
}

// A button of the choice standing now (the read that counts, the status set by hand) is green.
void markStanding(QPushButton *button, bool standing) {
    // The style sheet selects on this dynamic property. It is set while the button is being built,
    // before its first polish, so no polishing again is needed here as it is in showForm.
    button->setProperty("standing", standing);
}

} // namespace

ReadDecisionDialog::ReadDecisionDialog(TouchWindows *touch, ReadDecisions &decisions,
                                       const QString &readId, QWidget *parent)
    : QDialog(parent)
    , m_touch(touch)
    , m_decisions(decisions)
    , m_situation(decisions.situation(readId)) {
    setObjectName(QStringLiteral("ReadDecisionDialog"));
    setWindowTitle(text("Decision on a read"));
    setModal(true);
    // The read that counts and the status set by hand are green; the form shown is blue.
    setStyleSheet(QStringLiteral(
        "QPushButton[standing=\"true\"] { background: #2E7D32; color: white; font-weight: bold; "
        "border: 2px solid #1B5E20; }"
        "QPushButton[shown=\"true\"] { background: #1565C0; color: white; font-weight: bold; "
        "border: 2px solid #0D47A1; }"
        // The one button that writes stands out beside Back.
        "QPushButton#ReadDecisionWrite { background: #2E7D32; color: white; font-weight: bold; "
        "border: 2px solid #1B5E20; }"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(makeHeader());
    m_forms = new QStackedWidget(this);
    m_forms->setObjectName(QStringLiteral("ReadDecisionForms"));
    // The four forms have to exist before makeFormChooser runs, because its buttons capture the
    // form pointers by value. The chooser is still added to the layout ahead of m_forms, which
    // puts it above them.
    m_forms->addWidget(makeAssignForm());
    m_forms->addWidget(makeChooseForm());
    m_forms->addWidget(makeStatusForm());
    m_forms->addWidget(makeConfirmForm());
    layout->addWidget(makeFormChooser());
    layout->addWidget(m_forms, 1);
    m_message = wrappedLabel(this, QStringLiteral("ReadDecisionMessage"));
    m_message->setStyleSheet(QLatin1String(kBad));
    m_message->hide();
    layout->addWidget(m_message);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_close = touchButton(text("Close"), QStringLiteral("ReadDecisionClose"), this);
    m_close->setMinimumWidth(140);
    // Close accepts after a decision that was kept but not yet written, and rejects when nothing
    // was decided.
    connect(m_close, &QPushButton::clicked, this, [this] { m_appended ? accept() : reject(); });
    buttons->addWidget(m_close);
    layout->addLayout(buttons);

    // The form an official most likely wants first.
    const FinishEntry &e = m_situation.entry;
    // The first condition that holds wins: a read without a competitor goes to the assign form,
    // then a card with a choice due to the choose form, then the status form. A matched read with
    // no choice due opens on the status form even if the other forms apply, and they stay
    // reachable through the chooser.
    QWidget *first = !m_situation.found                               ? nullptr
                     : m_situation.assignable && !e.matched()         ? m_assignForm
                     : m_situation.choiceApplies() && e.choicePending ? m_chooseForm
                     : m_situation.statusApplies()                    ? m_statusForm
                                                                      : nullptr;
    if (first)
        showForm(first);
    else
        m_forms->hide();
    // Run once by hand, because textChanged has not fired yet: it sets the first hint and the
    // state of the Assign button. It needs the assign form to be built.
    numberTyped();
    if (m_touch)
        m_touch->fitAtEveryShowing(this);
}

bool ReadDecisionDialog::decide(QWidget *parent, TouchWindows *touch, ReadDecisions &decisions,
                                const QString &readId) {
    ReadDecisionDialog dialog(touch, decisions, readId, parent);
    dialog.exec();
    // The flag is returned rather than the result of exec(), so a decision kept as pending is
    // reported even when the window is dismissed by a reject, such as the Escape key.
    return dialog.decisionAppended();
}

QString ReadDecisionDialog::text(const char *design) const {
    const QString caption = QString::fromUtf8(design);
    return m_touch ? m_touch->text(caption) : caption;
}

// A status outside the table, whatever it is, is shown as an unknown card.
QString ReadDecisionDialog::statusCaption(const QString &status) const {
    for (const StatusCaption &s : kStatuses)
        if (status == QLatin1String(s.status))
            return text(s.caption);
    return text("Unknown card");
}

// Codes 31 and 45 give "missing 31, 45". The caller leaves the text out when the list is empty.
QString ReadDecisionDialog::missingText(const QList<int> &codes) const {
    QStringList words;
    for (int code : codes)
        words.append(QString::number(code));
    return text("missing %1").arg(words.join(QStringLiteral(", ")));
}

// Joins the status, the running time if there is one, and the missing controls if there are some.
// The overload for an entry builds on this one and adds the mark for a status set by hand.
QString ReadDecisionDialog::resultText(const QString &status,
                                       const CourseCheck::Result &result) const {
    QString shown = statusCaption(status);
    if (result.runningTime)
        shown += QLatin1Char(' ') + durationText(*result.runningTime);
    if (!result.missing.isEmpty())
        shown += QStringLiteral(", ") + missingText(result.missing);
    return shown;
}

QString ReadDecisionDialog::resultText(const FinishEntry &entry) const {
    QString shown = resultText(entry.status, entry.result);
    if (entry.statusByHand)
        shown += QLatin1Char(' ') + text("(by hand)");
    return shown;
}

QPushButton *ReadDecisionDialog::touchButton(const QString &caption, const QString &name,
                                             QWidget *parent) {
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setMinimumHeight(ButtonHeight);
    // In a dialog, push buttons are auto-default unless told otherwise, and Enter in the number
    // box would then also press one of them. Enter there is meant for Assign alone, which
    // makeAssignForm connects itself.
    button->setAutoDefault(false);
    return button;
}

QWidget *ReadDecisionDialog::makeHeader() {
    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("ReadDecisionRead"));
    auto *rows = new QVBoxLayout(header);
    rows->setContentsMargins(0, 0, 0, 0);
    const FinishEntry &e = m_situation.entry;
    // Without a read there is nothing to describe, so the header is only this notice; the
    // constructor then shows no form.
    if (!m_situation.found) {
        QLabel *none = wrappedLabel(header, QStringLiteral("ReadDecisionNoRead"));
        none->setText(text("This read is not among the reads of the day."));
        none->setStyleSheet(QLatin1String(kBad));
        rows->addWidget(none);
        return header;
    }
    auto *top = new QHBoxLayout;
    auto *number = new QLabel(e.number, header);
    number->setObjectName(QStringLiteral("ReadDecisionNumber"));
    number->setFont(scaled(font(), 2.0, true));
    top->addWidget(number);
    QLabel *who = wrappedLabel(header, QStringLiteral("ReadDecisionWho"));
    who->setFont(scaled(font(), 1.3, true));
    if (e.matched()) {
        // simplified() closes the gaps that empty fields leave, so an entry without a first name
        // shows no double space.
        who->setText(QStringList{e.surname, e.name, e.cls}.join(u' ').simplified());
    } else {
        who->setText(text("Nobody has number %1: assign the read to a competitor.").arg(e.number));
        who->setStyleSheet(QLatin1String(kBad));
    }
    top->addWidget(who, 1);
    rows->addLayout(top);

    QLabel *result = wrappedLabel(header, QStringLiteral("ReadDecisionResult"));
    result->setFont(scaled(font(), 1.3, true));
    result->setText(resultText(e));
    result->setStyleSheet(QLatin1String(e.status == QLatin1String("OK") ? kGood : kBad));
    rows->addWidget(result);
    if (e.choicePending) {
        QLabel *pending = wrappedLabel(header, QStringLiteral("ReadDecisionChoiceDue"));
        pending->setText(text("The card was read again with other punches: choose which read "
                              "counts. Until then the first read counts."));
        pending->setStyleSheet(QLatin1String(kWarn));
        rows->addWidget(pending);
    }
    return header;
}

QWidget *ReadDecisionDialog::makeFormChooser() {
    m_chooser = new QWidget(this);
    m_chooser->setObjectName(QStringLiteral("ReadDecisionFormChooser"));
    auto *row = new QHBoxLayout(m_chooser);
    row->setContentsMargins(0, 0, 0, 0);
    // Adds a button only for a form that applies and remembers the pair in m_formButtons, from
    // which showForm colours the button of the form on show. The click handler captures the form
    // by value, since it runs long after this function has returned.
    const auto add = [&](bool applies, const char *caption, const QString &name, QWidget *form) {
        if (!applies)
            return;
        QPushButton *button = touchButton(text(caption), name, m_chooser);
        connect(button, &QPushButton::clicked, this, [this, form] { showForm(form); });
        m_formButtons.append({button, form});
        row->addWidget(button);
    };
    add(m_situation.found && m_situation.assignable, "Assign to a number",
        QStringLiteral("ReadDecisionAssignForm"), m_assignForm);
    add(m_situation.choiceApplies(), "Which read counts", QStringLiteral("ReadDecisionChooseForm"),
        m_chooseForm);
    add(m_situation.found && m_situation.statusApplies(), "Status by hand",
        QStringLiteral("ReadDecisionStatusForm"), m_statusForm);
    row->addStretch(1);
    // With one form or none there is nothing to switch between, so the row stays hidden.
    m_chooser->setVisible(m_formButtons.size() > 1);
    return m_chooser;
}

QWidget *ReadDecisionDialog::makeAssignForm() {
    m_assignForm = new QWidget(this);
    m_assignForm->setObjectName(QStringLiteral("ReadDecisionAssign"));
    auto *row = new QHBoxLayout(m_assignForm);
    row->setContentsMargins(0, 0, 0, 0);
    auto *left = new QVBoxLayout;
    auto *label = new QLabel(text("Competitor's number"), m_assignForm);
    left->addWidget(label);
    m_number = new QLineEdit(m_assignForm);
    m_number->setObjectName(QStringLiteral("ReadDecisionNumberBox"));
    m_number->setFont(scaled(font(), 1.8, true));
    m_number->setMinimumHeight(ButtonHeight + 8);
    // Up to six digits, then optionally a dot and up to three more: "123.45" passes, a seventh
    // digit before the dot does not. The empty box is acceptable too, so the hint and the Assign
    // button depend on numberTyped, not on the validator.
    m_number->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,6}(\\.[0-9]{0,3})?")), m_number));
    left->addWidget(m_number);
    m_numberCheck = wrappedLabel(m_assignForm, QStringLiteral("ReadDecisionNumberCheck"));
    left->addWidget(m_numberCheck);
    left->addStretch(1);
    m_assign =
        touchButton(text("Assign"), QStringLiteral("ReadDecisionAssignButton"), m_assignForm);
    left->addWidget(m_assign);
    row->addLayout(left, 1);
    m_keypad = new NumberKeypad(m_assignForm);
    m_keypad->setTarget(m_number);
    row->addWidget(m_keypad);

    connect(m_number, &QLineEdit::textChanged, this, &ReadDecisionDialog::numberTyped);
    // click() does nothing on a disabled button, so Enter is held to the same check as a touch.
    connect(m_number, &QLineEdit::returnPressed, m_assign, &QPushButton::click);
    connect(m_assign, &QPushButton::clicked, this,
            [this] { offer(m_decisions.assignment(m_situation.readId, m_number->text())); });
    return m_assignForm;
}

// One button per read of the situation, numbered from 1 in caption and object name. The button of
// the read that counts is green but stays enabled, so it can be chosen too, for instance to settle
// a choice that is due.
QWidget *ReadDecisionDialog::makeChooseForm() {
    m_chooseForm = new QWidget(this);
    m_chooseForm->setObjectName(QStringLiteral("ReadDecisionChoose"));
    auto *rows = new QVBoxLayout(m_chooseForm);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->addWidget(new QLabel(text("Which read counts?"), m_chooseForm));
    for (qsizetype i = 0; i < m_situation.reads.size(); ++i) {
        const ReadDecisions::ReadOption &option = m_situation.reads.at(i);
        QString caption =
            text("Read %1: %2").arg(i + 1).arg(resultText(option.status, option.result));
        if (option.counts)
            caption += QLatin1Char(' ') + text("(counts)");
        QPushButton *button =
            touchButton(caption, QStringLiteral("ReadDecisionRead%1").arg(i + 1), m_chooseForm);
        markStanding(button, option.counts);
        // Each handler keeps its own copy of the read's id, because the decision names the read by
        // id and not by its position in the list.
        connect(button, &QPushButton::clicked, this,
                [this, id = option.readId] { offer(m_decisions.choice(id)); });
        m_readButtons.append(button);
        rows->addWidget(button);
    }
    rows->addStretch(1);
    return m_chooseForm;
}

QWidget *ReadDecisionDialog::makeStatusForm() {
    m_statusForm = new QWidget(this);
    m_statusForm->setObjectName(QStringLiteral("ReadDecisionStatus"));
    auto *rows = new QVBoxLayout(m_statusForm);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->addWidget(new QLabel(text("Set the status by hand"), m_statusForm));
    auto *grid = new QGridLayout;
    const FinishEntry &e = m_situation.entry;
    int i = 0;
    for (const StatusCaption &s : kStatuses) {
        const QString status = QLatin1String(s.status);
        QPushButton *button = touchButton(
            text(s.caption), QStringLiteral("ReadDecisionStatus") + status, m_statusForm);
        // Only a status set by hand counts as standing. A computed OK leaves the OK button
        // enabled, so that the official can still fix that status by hand; the one already fixed
        // is disabled because setting it again would change nothing.
        const bool standing = e.statusByHand && e.status == status;
        markStanding(button, standing);
        button->setEnabled(!standing);
        connect(button, &QPushButton::clicked, this, [this, status] {
            offer(m_decisions.statusByHand(m_situation.entry.number, status));
        });
        m_statusButtons.insert(status, button);
        // Rows of three: the fifth status, OT, has i = 4 and lands in row 1, column 1.
        grid->addWidget(button, i / 3, i % 3);
        ++i;
    }
    rows->addLayout(grid);
    m_takeBack = touchButton(text("Take back the status set by hand"),
                             QStringLiteral("ReadDecisionTakeBack"), m_statusForm);
    // Taking back goes through the same offer() and confirmation as setting a status, and is shown
    // only when there is a status set by hand to remove.
    m_takeBack->setVisible(e.statusByHand);
    connect(m_takeBack, &QPushButton::clicked, this,
            [this] { offer(m_decisions.statusByHand(m_situation.entry.number, QString())); });
    rows->addWidget(m_takeBack);
    rows->addStretch(1);
    return m_statusForm;
}

// This form has no button in the chooser; offer() is what brings it up, after filling m_changes.
// Back reads m_backTo at the moment of the click, so it leads to whichever form made the offer.
QWidget *ReadDecisionDialog::makeConfirmForm() {
    m_confirmForm = new QWidget(this);
    m_confirmForm->setObjectName(QStringLiteral("ReadDecisionConfirm"));
    auto *rows = new QVBoxLayout(m_confirmForm);
    rows->setContentsMargins(0, 0, 0, 0);
    auto *question =
        new QLabel(text("Write this decision? It changes these results:"), m_confirmForm);
    question->setWordWrap(true);
    question->setFont(scaled(font(), 1.15, true));
    rows->addWidget(question);
    m_changes = wrappedLabel(m_confirmForm, QStringLiteral("ReadDecisionChanges"));
    m_changes->setFont(scaled(font(), 1.15, false));
    rows->addWidget(m_changes);
    rows->addStretch(1);
    auto *buttons = new QHBoxLayout;
    m_confirm = touchButton(text("Write"), QStringLiteral("ReadDecisionWrite"), m_confirmForm);
    m_back = touchButton(text("Back"), QStringLiteral("ReadDecisionBack"), m_confirmForm);
    for (QPushButton *b : {m_confirm, m_back}) {
        b->setMinimumWidth(160);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    rows->addLayout(buttons);
    connect(m_confirm, &QPushButton::clicked, this, &ReadDecisionDialog::write);
    connect(m_back, &QPushButton::clicked, this, [this] { showForm(m_backTo); });
    return m_confirmForm;
}

QString ReadDecisionDialog::shownForm() const {
    // isHidden() tells whether the forms were hidden on purpose. isVisible() would also be false
    // while the window itself is not on screen.
    if (m_forms->isHidden())
        return QStringLiteral("none");
    const QWidget *form = m_forms->currentWidget();
    return form == m_assignForm   ? QStringLiteral("assign")
           : form == m_chooseForm ? QStringLiteral("choose")
           : form == m_statusForm ? QStringLiteral("status")
                                  : QStringLiteral("confirm");
}

// Makes the form current, recolours the chooser's buttons and settles whether the chooser can be
// used. Forms are switched through here so that these three stay in step.
void ReadDecisionDialog::showForm(QWidget *form) {
    m_forms->setCurrentWidget(form);
    for (const auto &[button, itsForm] : std::as_const(m_formButtons)) {
        button->setProperty("shown", itsForm == form);
        // A style sheet's property selector is read again only when polished again.
        button->style()->polish(button);
    }
    // The chooser is off during confirmation, leaving Write and Back as the ways on within the
    // forms. The test of m_forms keeps it off after a pending write, when write() returns to the
    // earlier form through this function.
    m_chooser->setEnabled(form != m_confirmForm && m_forms->isEnabled());
    if (form == m_assignForm)
        m_number->setFocus();
}

// Runs at each change of the number box and once from the constructor. The check itself is left to
// m_decisions; this function turns its outcome into a hint, a colour and the state of the Assign
// button.
void ReadDecisionDialog::numberTyped() {
    using O = ReadDecisions::NumberCheck::Outcome;
    const ReadDecisions::NumberCheck check =
        m_decisions.checkNumber(m_situation.readId, m_number->text());
    const QString who =
        QStringList{check.number, check.surname, check.name}.join(u' ').simplified() +
        (check.cls.isEmpty() ? QString() : QStringLiteral(", ") + check.cls);
    QString shown;
    // Green is the starting value and stays for a free number; the other outcomes replace it. The
    // empty style of NoNumber clears the colour left by the number typed before.
    const char *style = kGood;
    switch (check.outcome) {
    case O::NoNumber:
        shown = text("Type the competitor's number on the keypad.");
        style = "";
        break;
    case O::NoCompetitor:
        shown = text("No competitor has number %1.").arg(check.number);
        style = kBad;
        break;
    case O::Already:
        shown = text("The read counts for number %1 already.").arg(check.number);
        style = kWarn;
        break;
    case O::Free:
        shown = who;
        break;
    case O::HasRead:
        shown = text("%1 has a read that counts already: the two reads will be compared.").arg(who);
        style = kWarn;
        break;
    }
    m_numberCheck->setText(shown);
    m_numberCheck->setStyleSheet(QLatin1String(style));
    // The outcome only chooses the words; whether the number can be assigned is asked of the check
    // separately.
    m_assign->setEnabled(check.allowed());
}

// Keeps the decision for write(), which takes no argument, and clears the message of an earlier
// attempt. A decision that changes no result is written without a question, since the confirm form
// would have nothing to list.
void ReadDecisionDialog::offer(const ReadoutDecision &decision) {
    m_offered = decision;
    m_message->hide();
    const QList<ReadDecisions::Change> changes = m_decisions.changesOf(decision);
    if (changes.isEmpty()) {
        write();
        return;
    }
    showChanges(changes);
    // Has to be noted before showForm, which makes the confirm form the current one; otherwise
    // Back would lead to the confirm form itself.
    m_backTo = m_forms->currentWidget();
    showForm(m_confirmForm);
}

void ReadDecisionDialog::showChanges(const QList<ReadDecisions::Change> &changes) {
    QStringList lines;
    for (const ReadDecisions::Change &c : changes) {
        // The competitor is named from the result after the decision, or from the one before when
        // no result is left. A change must therefore carry at least one of the two.
        const FinishEntry &e = c.after ? *c.after : *c.before;
        const QString who = QStringList{c.number, e.surname, e.name}.join(u' ').simplified() +
                            (e.cls.isEmpty() ? QString() : QStringLiteral(", ") + e.cls);
        const QString before = c.before ? resultText(*c.before) : text("no result");
        QString after = c.after ? resultText(*c.after) : text("no result");
        if (c.after && c.after->choicePending)
            after += QLatin1Char(' ') + text("(a choice between the reads is due)");
        // The three texts are filled in by one arg() call, so a name that happens to contain "%2"
        // is not taken for a placeholder.
        lines.append(QStringLiteral("%1: %2 → %3").arg(who, before, after));
    }
    m_changes->setText(lines.join(u'\n'));
}

// Applies m_offered, so offer() must have run first. Written closes the window at once; the other
// two outcomes keep it open with a message.
void ReadDecisionDialog::write() {
    switch (m_decisions.apply(m_offered)) {
    case ReadDecisions::Written::Written:
        m_appended = true;
        accept();
        return;
    case ReadDecisions::Written::Pending:
        // A pending decision already counts on this terminal, so the caller has to compute the
        // results again just as after a written one.
        m_appended = true;
        m_message->setText(text("The decision counts on this terminal but is not in the "
                                "read-out log yet:") +
                           QLatin1Char(' ') +
                           (m_touch ? m_touch->text(m_decisions.error()) : m_decisions.error()));
        // m_situation still describes the read before the decision, so no second one can be made
        // from this window; only Close is left. The chooser is switched off here as well because
        // showForm is not called below when the decision came without a confirmation.
        m_forms->setEnabled(false);
        m_chooser->setEnabled(false);
        break;
    case ReadDecisions::Written::Refused:
        // Nothing was appended, so m_appended is left as it was and the forms stay enabled.
        m_message->setText(text("This decision no longer applies: the reads changed meanwhile. "
                                "Close and open the read again."));
        break;
    }
    m_message->show();
    // After a confirmation the view goes back to the form that made the offer. A decision written
    // straight from its own form is still there and needs no switch.
    if (m_forms->currentWidget() == m_confirmForm)
        showForm(m_backTo);
}
