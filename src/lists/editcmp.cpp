/*
 * Runs the window in which one competitor is edited, as a thin view over a CompetitorEditor that
 * holds the values and the rules. The controls are built once; each showModal call then binds an
 * editor, copies its state into them and blocks until the editor reports that it has finished or
 * the window is rejected. Typing, ticks, keys and clicks go to the editor, and its signals bring
 * the new state and focus back. A flag set while the state is copied keeps those writes from
 * returning as user input. Outside showModal there is no editor, so the handlers test for one
 * first.
 */
#include "editcmp.h"

#include "conflictdialog.h"

#include "captions.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
using B = CompetitorEditor::Box;
// Boxes per column group in the wide form: index 6 is the last of the first group, index 7 starts
// the second.
constexpr int RowsPerColumn = 7;

// These boxes become editable combo boxes. For the others m_combos stays null, which is how the
// later code tells the two kinds apart.
bool hasChoices(int box) {
    return box == B::Class || box == B::Name || box == B::Team || box == B::Region ||
           box == B::Country;
}
} // namespace

EditorLineEdit::EditorLineEdit(QWidget *parent)
    : QLineEdit(parent) {}

// With the text "Smith", caret 2 and selection length 3, the cursor first goes to 5 and then back
// 3 with marking, so "ith" is selected and the cursor stands at 2. The next key typed replaces the
// selected part.
void EditorLineEdit::showEdit(const BoxEdit &edit) {
    // A changed text emits textChanged here too, so the editor also receives the text it proposed.
    setText(edit.text);
    // The caret ends at `caret` with the selection running on after it.
    setCursorPosition(edit.caret + edit.selectionLength);
    if (edit.selectionLength > 0)
        cursorBackward(true, edit.selectionLength);
}

// The order is: filter, let QLineEdit apply the key, then report it. The report must come last
// because it reads the new text and caret.
void EditorLineEdit::keyPressEvent(QKeyEvent *event) {
    // Backspace and control characters are not printable, so they pass the digit filter; keys
    // without text, such as the arrows, pass as well.
    if (m_digitsOnly && !event->text().isEmpty() && event->text().at(0).isPrint() &&
        !event->text().at(0).isDigit()) {
        // Accepting the refused key keeps it from travelling on to the parent widget. Neither the
        // text nor keyTaken sees it.
        event->accept();
        return;
    }
    // The listener compares this with the new text to skip keys that only moved the caret.
    const QString before = text();
    QLineEdit::keyPressEvent(event);
    if (keyTaken)
        keyTaken(before);
}

void EditorLineEdit::keyReleaseEvent(QKeyEvent *event) {
    QLineEdit::keyReleaseEvent(event);
    // A key held down sends a release for each repeat; only the real one at the end is reported.
    if (keyReleased && !event->isAutoRepeat())
        keyReleased(event->key());
}

void EditorLineEdit::focusInEvent(QFocusEvent *event) {
    QLineEdit::focusInEvent(event);
    if (!m_selectAllOnFocus)
        return;
    // A click places the caret after the focus came: select once it has.
    if (event->reason() == Qt::MouseFocusReason)
        QTimer::singleShot(0, this, &QLineEdit::selectAll);
    else
        selectAll();
}

// The captions are held by reference, so they must outlive the window.
TEditCmp::TEditCmp(const Captions &captions, QWidget *parent)
    : QDialog(parent)
    , m_captions(captions) {
    setObjectName(QStringLiteral("TEditCmp"));
    setWindowTitle(CompetitorEditor::EditorCaption);
    setModal(true);
    // The controls must exist before fillCaptions writes to them.
    build();
    fillCaptions();
    connect(&m_captions, &Captions::captionsChanged, this, &TEditCmp::fillCaptions);
    // This signal covers the whole application, so the slot has to sort out focus changes of other
    // windows itself.
    connect(qApp, &QApplication::focusChanged, this, &TEditCmp::focusChanged);
}

TEditCmp::~TEditCmp() {
    // The children go after this destructor: their focus changes must not reach it.
    disconnect(qApp, nullptr, this, nullptr);
}

// Called once from the constructor. It creates and connects the controls, lets arrange place them,
// and installs the event filter last so that the children made here are covered.
void TEditCmp::build() {
    setStyleSheet(QStringLiteral("QLineEdit, QComboBox { min-height: 36px; }"
                                 "QPushButton { min-height: 44px; padding: 0 16px; }"
                                 "QCheckBox::indicator { width: 34px; height: 34px; }"));
    auto *layout = new QVBoxLayout(this);
    // A plain QBoxLayout, because arrange turns its direction around at run time.
    auto *top = new QBoxLayout(QBoxLayout::LeftToRight);
    m_top = top;
    layout->addLayout(top, 1);
    auto *fields = new QGridLayout;
    m_fields = fields;
    fields->setHorizontalSpacing(8);
    top->addLayout(fields, 1);

    // Fills the arrays that share the box number as index. For a plain box m_widgets and m_edits
    // hold the same object; for a combo box m_widgets holds the combo and m_edits the line edit
    // inside it.
    for (int b = 0; b < B::BoxCount; ++b) {
        const QString key = CompetitorEditor::keyOf(b);
        auto *check = new QCheckBox(key, this);
        check->setObjectName(key + QStringLiteral("CB"));
        m_checks[size_t(b)] = check;
        // Made without a parent: the combo box takes ownership through setLineEdit, a plain box
        // through setParent.
        EditorLineEdit *edit = new EditorLineEdit;
        QWidget *widget = edit;
        if (hasChoices(b)) {
            auto *combo = new QComboBox(this);
            combo->setEditable(true);
            combo->setLineEdit(edit);
            // Typed text must not become a list entry when Enter is pressed, since the list
            // mirrors the editor's choices.
            combo->setInsertPolicy(QComboBox::NoInsert);
            // As narrow as the window needs: a long club or region in the list must not widen
            // the window past a small screen (the box shows what fits of it).
            combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            combo->setMinimumContentsLength(8);
            combo->setMaxVisibleItems(12);
            // The completer puts its proposal into the box as selected text after the caret. This
            // is why caret() reports the start of the selection and not the cursor position.
            if (QCompleter *completer = combo->completer()) {
                completer->setCaseSensitivity(Qt::CaseInsensitive);
                completer->setCompletionMode(QCompleter::InlineCompletion);
            }
            m_combos[size_t(b)] = combo;
            widget = combo;
            connect(combo, &QComboBox::textActivated, this, [this, b](const QString &text) {
                if (!m_showing && m_editor)
                    m_editor->setText(b, text);
            });
        } else {
            edit->setParent(this);
            edit->setSelectAllOnFocus(true);
        }
        // The digit filter is for the start box alone; the number box takes other characters.
        edit->setDigitsOnly(b == B::Start);
        widget->setObjectName(key);
        m_widgets[size_t(b)] = widget;
        m_edits[size_t(b)] = edit;

        // Without the m_showing test, setChecked in showState would come back to the editor as a
        // tick made by the user.
        connect(check, &QCheckBox::toggled, this, [this, b](bool on) {
            if (!m_showing && m_editor)
                m_editor->setTicked(b, on);
        });
        connect(edit, &QLineEdit::textChanged, this, [this, b](const QString &text) {
            if (!m_showing && m_editor)
                m_editor->setText(b, text);
        });
        // By now textChanged has already given the editor the new text. typed() may answer with
        // another text, caret and selection, which replace what the box shows; an empty answer
        // leaves the box as it is.
        edit->keyTaken = [this, b, edit](const QString &before) {
            if (!m_editor || edit->text() == before)
                return;
            if (const auto change = m_editor->typed(b, edit->text(), edit->caret()))
                edit->showEdit(*change);
        };
        // Only the start box has rules that run on release, and they need to know whether the key
        // was Backspace.
        edit->keyReleased = [this, b, edit](int key) {
            if (!m_editor || b != B::Start)
                return;
            if (const auto change =
                    m_editor->keyReleased(b, edit->text(), key == Qt::Key_Backspace))
                edit->showEdit(*change);
        };
    }
    fields->setColumnStretch(1, 1);

    // The marks start hidden and showState decides which are visible. The radius of 14 is half of
    // the 28-pixel side, which makes a circle.
    auto addMark = [&](const char *name) {
        auto *mark = new QLabel(QStringLiteral("!"), this);
        mark->setObjectName(QString::fromLatin1(name));
        mark->setToolTip(QStringLiteral("Not in the list of those in use"));
        mark->setAlignment(Qt::AlignCenter);
        mark->setFixedWidth(28);
        mark->setStyleSheet(QStringLiteral(
            "color: white; background: #D00000; border-radius: 14px; font-weight: bold;"));
        mark->setFixedHeight(28);
        mark->hide();
        return mark;
    };
    m_classMark = addMark("ClassMark");
    m_teamMark = addMark("TeamMark");
    m_regionMark = addMark("RegionMark");
    m_startMark = addMark("StartMark");
    // The start box has no list, so the shared tooltip about one is cleared.
    m_startMark->setToolTip(QString());
    // The width is reserved even while the marks are hidden, so the boxes do not shift when one
    // appears.
    fields->setColumnMinimumWidth(2, 28);

    m_nextNum = new QPushButton(QStringLiteral("Next free"), this);
    m_nextNum->setObjectName(QStringLiteral("NextNumBtn"));
    m_nextNum->setToolTip(QStringLiteral("The next free number (F2)"));
    // Its caption whole (the number box beside it gives way).
    m_nextNum->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    // Beside the number box: the box and the button share its cell.
    m_numberRow = new QHBoxLayout;
    // Room for a five-digit number whatever the button's caption takes.
    m_widgets[B::Number]->setMinimumWidth(
        m_widgets[B::Number]->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 16);
    // The box takes the spare width and the button keeps its own. From here on the layout, not the
    // box, is what sits in the grid cell for the number.
    m_numberRow->addWidget(m_widgets[B::Number], 1);
    m_numberRow->addWidget(m_nextNum);

    m_side = new QGridLayout;
    top->addLayout(m_side);
    m_dns = new QCheckBox(QStringLiteral("Not started"), this);
    m_dns->setObjectName(QStringLiteral("DNSCB"));
    // Auto-default is switched off so that QDialog does not press one of these buttons on Enter;
    // handleKey decides what Enter does.
    auto addButton = [&](const char *name, const QString &text, const QString &tip) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(tip);
        b->setAutoDefault(false);
        return b;
    };
    m_save = addButton("SaveBtn", QStringLiteral("Save"),
                       QStringLiteral("Save (Ctrl+S, F10, Enter in the last box)"));
    m_save->setStyleSheet(
        QStringLiteral("QPushButton { background: #2E7D32; color: white; font-weight: bold; }"
                       "QPushButton:pressed { background: #1B5E20; }"));
    m_exit = addButton("ExitBtn", QStringLiteral("Cancel"), QStringLiteral("Cancel (Esc)"));
    m_vacant = addButton("MoveToVacantBtn", QStringLiteral("Make vacant"),
                         QStringLiteral("Make the place vacant (F8)"));
    m_delete = addButton("DeleteComp", QStringLiteral("Delete"),
                         QStringLiteral("Delete the competitor, only without a class (F8)"));
    m_nextNum->setAutoDefault(false);

    m_options = new QGroupBox(QStringLiteral("Save options"), this);
    m_options->setObjectName(QStringLiteral("SaveOptions"));
    // One row: the side column has no height to spare on a 600-pixel screen.
    auto *options = new QHBoxLayout(m_options);
    m_printNumber = new QCheckBox(QStringLiteral("Print number"), m_options);
    m_printNumber->setObjectName(QStringLiteral("PrintNumber"));
    m_printNumber->setMinimumHeight(40);
    options->addWidget(m_printNumber);
    m_split = new QToolButton(m_options);
    m_split->setObjectName(QStringLiteral("SplitBtn"));
    m_split->setText(QStringLiteral("Split"));
    m_split->setMinimumHeight(40);
    m_split->setEnabled(false);
    options->addWidget(m_split);
    // This label is never made visible here; it carries the editor's result text for readers of
    // exitStatus().
    m_exitStatus = new QLabel(CompetitorEditor::Cancel, this);
    m_exitStatus->setObjectName(QStringLiteral("ExitStatus"));
    m_exitStatus->hide();
    layout->addWidget(m_exitStatus);

    // Above the fields: what another terminal did to the competitor while the window is open.
    m_elsewhere = new QLabel(this);
    m_elsewhere->setObjectName(QStringLiteral("ChangedElsewhere"));
    m_elsewhere->setStyleSheet(QStringLiteral(
        "color: white; background: #C62828; font-weight: bold; padding: 6px; font-size: 16px;"));
    m_elsewhere->hide();
    layout->insertWidget(0, m_elsewhere);

    // Stays empty until setKeyboard puts a widget in it.
    m_keyboardArea = new QVBoxLayout;
    m_keyboardArea->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_keyboardArea);

    connect(m_nextNum, &QPushButton::clicked, this, &TEditCmp::NextNumBtnClick);
    connect(m_save, &QPushButton::clicked, this, &TEditCmp::SaveBtnClick);
    connect(m_exit, &QPushButton::clicked, this, &TEditCmp::ExitBtnClick);
    connect(m_vacant, &QPushButton::clicked, this, &TEditCmp::MoveToVacantBtnClick);
    connect(m_delete, &QPushButton::clicked, this, &TEditCmp::DeleteCompClick);
    // The not-started box is not one of the numbered boxes, so it has its own setter in the
    // editor.
    connect(m_dns, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_showing && m_editor)
            m_editor->setNotStartedTicked(on);
    });

    // Gives the controls their first cells; m_arranged is still false, so the early return in
    // arrange does not apply.
    arrange(false);

    // Enter, Esc, F2 and F8 reach the window before the control that has the focus.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

// Moves the existing controls between the wide and the tall form. Nothing is created again, so
// texts, ticks and connections survive.
void TEditCmp::arrange(bool oneColumn) {
    if (m_arranged && m_oneColumn == oneColumn)
        return;
    // Everything is taken out before anything is put back, so no control keeps a cell of the old
    // form. On the first call there is nothing to take out, which does no harm.
    for (int b = 0; b < B::BoxCount; ++b) {
        m_fields->removeWidget(m_checks[size_t(b)]);
        // The number box lies in a nested layout. removeItem only detaches that layout, so it can
        // be added again below.
        if (b == B::Number)
            m_fields->removeItem(m_numberRow);
        else
            m_fields->removeWidget(m_widgets[size_t(b)]);
        if (QLabel *m = mark(b))
            m_fields->removeWidget(m);
    }
    const int rows = oneColumn ? int(B::BoxCount) : RowsPerColumn;
    // Column 4 holds the second group of boxes. In the tall form it is empty and must not claim
    // half of the width.
    m_fields->setColumnStretch(4, oneColumn ? 0 : 1);
    for (int b = 0; b < B::BoxCount; ++b) {
        const int row = b % rows;
        // Each group takes three grid columns: check box, box, mark. In the wide form index 8
        // gives row 1 and column 3, so its box is in column 4 and its mark in column 5; in the
        // tall form the column is always 0.
        const int column = (b / rows) * 3;
        m_fields->addWidget(m_checks[size_t(b)], row, column);
        if (b == B::Number)
            m_fields->addLayout(m_numberRow, row, column + 1);
        else
            m_fields->addWidget(m_widgets[size_t(b)], row, column + 1);
        if (QLabel *m = mark(b))
            m_fields->addWidget(m, row, column + 2);
    }
    // Tall windows: the fields in one column, the buttons in a row below them.
    m_top->setDirection(oneColumn ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    QWidget *const side[] = {m_dns, m_save, m_exit, m_vacant, m_delete, m_options};
    for (QWidget *w : side)
        m_side->removeWidget(w);
    // The tall form sets three controls to a row, so m_options with index 5 lands in row 1, column
    // 2. The wide form stacks all six in column 0.
    for (int i = 0; i < int(std::size(side)); ++i)
        m_side->addWidget(side[i], oneColumn ? i / 3 : i, oneColumn ? i % 3 : 0);
    // The empty row after the last control takes the spare height and pushes the stack up; the
    // tall form needs no such filler.
    m_side->setRowStretch(int(std::size(side)), oneColumn ? 0 : 1);
    m_oneColumn = oneColumn;
    m_arranged = true;
}

// Runs at construction and again whenever the captions change. A box whose key is not in the field
// lists keeps the text it has, at first the key itself.
void TEditCmp::fillCaptions() {
    const FieldLists &fields = m_captions.fieldLists();
    for (int b = 0; b < B::BoxCount; ++b) {
        const QString key = CompetitorEditor::keyOf(b);
        if (fields.FieldKeys().contains(key))
            m_checks[size_t(b)]->setText(fields.nameOf(key));
    }
    m_dns->setText(
        m_captions.captionOr(QStringLiteral("NotStarted"), QStringLiteral("Not started")));
    m_options->setTitle(
        m_captions.captionOr(QStringLiteral("SaveOptions"), QStringLiteral("Save options")));
    m_printNumber->setText(
        m_captions.captionOr(QStringLiteral("PrintNumber"), QStringLiteral("Print number")));
}

// Returns null for a box without a mark, which arrange uses to leave the third column empty.
QLabel *TEditCmp::mark(int box) const {
    switch (box) {
    case B::Class:
        return m_classMark;
    case B::Team:
        return m_teamMark;
    case B::Region:
        return m_regionMark;
    case B::Start:
        return m_startMark;
    default:
        return nullptr;
    }
}

QPushButton *TEditCmp::button(CompetitorEditor::Button button) const {
    switch (button) {
    case CompetitorEditor::Button::Save:
        return m_save;
    case CompetitorEditor::Button::Exit:
        return m_exit;
    case CompetitorEditor::Button::MoveToVacant:
        return m_vacant;
    case CompetitorEditor::Button::Delete:
        return m_delete;
    }
    return nullptr;
}

// The window owns the keyboard: a new one replaces and deletes the old, and null only removes it.
// It arrives after build has installed the event filters, so its widgets are not watched.
void TEditCmp::setKeyboard(QWidget *keyboard) {
    // Setting the same keyboard again must stop here, or the delete below would destroy the one to
    // be shown.
    if (m_keyboard == keyboard)
        return;
    delete m_keyboard;
    m_keyboard = keyboard;
    if (!keyboard)
        return;
    keyboard->setParent(this);
    m_keyboardArea->addWidget(keyboard);
    keyboard->show();
}

// The editor must stay alive for the whole call, which returns only when the window closes. The
// order matters: bind and fill first, then measure, then run.
void TEditCmp::showModal(CompetitorEditor &editor) {
    m_editor = &editor;
    // The handles are kept so that exactly these connections can be dropped at the end; otherwise
    // a second call with the same editor would react twice to each signal.
    const auto changed =
        connect(&editor, &CompetitorEditor::boxesChanged, this, &TEditCmp::showState);
    const auto focus =
        connect(&editor, &CompetitorEditor::focusRequested, this, &TEditCmp::focusBox);
    // done() closes the window without passing through reject(), so the editor is not asked again
    // whether it may close.
    const auto finished = connect(&editor, &CompetitorEditor::finished, this,
                                  [this](const QString &) { done(QDialog::Accepted); });
    // Filled before the size is worked out, because captions and the line about another terminal
    // change how much room is needed.
    showState();
    if (QWidget *parent = parentWidget()) {
        const QWidget *main = parent->window();
        // A main window taller than wide gets the one-column form.
        arrange(main->height() > main->width());
        // The layout is recomputed at once; otherwise the minimum size taken below could still be
        // that of the previous form.
        layout()->invalidate();
        layout()->activate();
        setMinimumSize(layout()->totalMinimumSize());
        // Over the main window, as wide as it allows.
        const QRect area = parent->window()->geometry();
        // With a main window 1000 wide, a size hint of 700 gives 900, 950 gives 950 and 1200 gives
        // 1000. The minimum size set above still wins over a smaller result.
        resize(qMin(area.width(), qMax(sizeHint().width(), area.width() * 9 / 10)),
               qMin(area.height(), sizeHint().height()));
        move(area.center() - rect().center());
    }
    // The window is still hidden, so this does not take the focus from the control remembered
    // next; showEvent asks for the box again once the window appears.
    focusBox(editor.focusBox());
    // The control that had the focus before gets it back afterwards (the list, the search box).
    const QPointer<QWidget> before = QApplication::focusWidget();
    exec();
    // The guarded pointer turns null if that control was destroyed while the window was open.
    if (before && before->isVisible()) {
        // The hidden window must not stay the active one (a window manager may be slow to
        // say so, or not say it at all).
        if (!QApplication::activeWindow() || QApplication::activeWindow() == this)
            QApplication::setActiveWindow(before->window());
        before->setFocus(Qt::OtherFocusReason);
    }
    disconnect(changed);
    disconnect(focus);
    disconnect(finished);
    // From here the handlers of the window do nothing until the next showModal.
    m_editor = nullptr;
}

void TEditCmp::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    if (m_editor)
        focusBox(m_editor->focusBox());
}

void TEditCmp::showError(const QString &title, const QString &text) {
    QMessageBox::critical(this, m_captions.text(title), m_captions.text(text));
}

QString TEditCmp::text(const char *label, const char *design) const {
    return m_captions.captionOr(QString::fromLatin1(label), QString::fromUtf8(design));
}

// The not-started field takes the same caption as its check box. An unknown field, or one whose
// position has no entry in a shorter list of names, is shown by its key.
QString TEditCmp::fieldCaption(const QString &field) const {
    if (field == QLatin1String("ISSTART"))
        return text("NotStarted", "Not started");
    const FieldLists &lists = m_captions.fieldLists();
    const qsizetype at = lists.FieldKeys().indexOf(field);
    return at >= 0 && at < lists.FieldNames().size() ? lists.FieldNames().at(at) : field;
}

// The caller owns the dialog and has to delete it. The rows keep the order of the conflicts, which
// lets the answers be matched to them by position.
QDialog *TEditCmp::makeConflictDialog(const std::vector<FieldConflict> &conflicts) {
    ConflictDialog::Texts texts;
    texts.title = text("ConflictTitle", "Changed on another terminal too");
    texts.intro = text("ConflictIntro", "Another terminal changed these fields while you "
                                        "edited. Choose the value to keep in each.");
    texts.theirs = text("ConflictTheirs", "Their value");
    texts.mine = text("ConflictMine", "My value");
    texts.save = text("ConflictSave", "Save");
    texts.back = text("ConflictBack", "Back to the editor");
    std::vector<ConflictDialog::Row> rows;
    for (const FieldConflict &conflict : conflicts)
        rows.push_back(
            {conflict.who, fieldCaption(conflict.field), conflict.theirs, conflict.mine});
    auto *dialog = new ConflictDialog(texts, rows, isVisible() ? this : parentWidget());
    const QWidget *over = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    // Never wider than 760 or than the window it covers, and no higher than that window.
    if (over)
        dialog->resize(qMin(over->width(), 760), qMin(over->height(), dialog->sizeHint().height()));
    return dialog;
}

// An empty result means the user went back to the editor; otherwise there is one choice for each
// value the dialog returns, in its order. The cast holds because makeConflictDialog creates no
// other type.
std::vector<MergeChoice> TEditCmp::chooseValues(const std::vector<FieldConflict> &conflicts) {
    QDialog *dialog = makeConflictDialog(conflicts);
    const bool saved = dialog->exec() == QDialog::Accepted;
    std::vector<MergeChoice> choices;
    if (saved)
        for (const bool mine : static_cast<ConflictDialog *>(dialog)->mineChosen())
            choices.push_back(mine ? MergeChoice::Mine : MergeChoice::Theirs);
    delete dialog;
    return choices;
}

bool TEditCmp::keepAsNew(const QString &key, const QStringList &opened) {
    Q_UNUSED(key)
    Q_UNUSED(opened)
    QMessageBox box(QMessageBox::Warning, text("DeletedAskTitle", "Deleted on another terminal"),
                    text("DeletedAsk", "This competitor was deleted on another terminal while you "
                                       "edited. Keep what you typed as a new competitor?"),
                    QMessageBox::NoButton, isVisible() ? this : parentWidget());
    QPushButton *keep =
        box.addButton(text("DeletedKeep", "Keep as a new competitor"), QMessageBox::AcceptRole);
    QPushButton *drop =
        box.addButton(text("DeletedDrop", "Discard what I typed"), QMessageBox::RejectRole);
    for (QPushButton *button : {keep, drop})
        button->setMinimumHeight(ConflictDialog::ButtonHeight);
    box.setDefaultButton(keep);
    box.exec();
    // Any way out other than the keep button counts as discarding. The comparison must happen
    // while the box lives, as it owns both buttons.
    return box.clickedButton() == keep;
}

// Works without a parent as well: this window then supplies the title and the place.
bool TEditCmp::confirm(const QString &question) {
    QWidget *main = parentWidget() ? parentWidget()->window() : this;
    // Asked before the window opens (the count of a multi-line edit): over the main window.
    QMessageBox box(QMessageBox::Question, main->windowTitle(), question, QMessageBox::NoButton,
                    isVisible() ? this : main);
    box.setObjectName(QStringLiteral("EditorQuestion"));
    QPushButton *yes =
        box.addButton(m_captions.captionOr(QStringLiteral("AnswerYes"), QStringLiteral("Yes")),
                      QMessageBox::YesRole);
    QPushButton *no =
        box.addButton(m_captions.captionOr(QStringLiteral("AnswerNo"), QStringLiteral("No")),
                      QMessageBox::NoRole);
    for (QPushButton *b : {yes, no})
        b->setMinimumSize(140, 56);
    box.setDefaultButton(yes);
    // Esc and the close box of the question both count as No.
    box.setEscapeButton(no);
    // Typing goes on in the box it was in after the answer.
    const QPointer<QWidget> before = QApplication::focusWidget();
    box.exec();
    // Skipped when the question came before the window was open, since there was no box being
    // typed in.
    if (before && before->isVisible() && isVisible()) {
        if (QApplication::activeWindow() != this)
            QApplication::setActiveWindow(this);
        before->setFocus(Qt::OtherFocusReason);
    }
    return box.clickedButton() == yes;
}

// The editor may refuse, and then the window stays open. Without an editor it closes at once.
void TEditCmp::reject() {
    if (m_editor && !m_editor->closeRequested())
        return;
    QDialog::reject();
}

// Needs a bound editor and m_showing set, both of which showState provides; otherwise clearing the
// list would be reported as typing.
void TEditCmp::showChoices(int box) {
    QComboBox *combo = m_combos[size_t(box)];
    const QStringList choices = m_editor->choices(box);
    // An unchanged list is left alone, because refilling it would move the caret while the user
    // types.
    if (!combo || choices == m_shownChoices[size_t(box)])
        return;
    // Clearing the combo box empties its edit text too, so the text is saved and put back
    // afterwards.
    const QString text = combo->currentText();
    combo->clear();
    combo->addItems(choices);
    // Filling an empty combo box can select its first entry; that is undone before the saved text
    // returns.
    combo->setCurrentIndex(-1);
    combo->setEditText(text);
    m_shownChoices[size_t(box)] = choices;
}

// Copies the whole state on each change instead of tracking what changed. Runs on boxesChanged and
// once before the window opens.
void TEditCmp::showState() {
    if (!m_editor)
        return;
    const CompetitorEditor &e = *m_editor;
    // Stays set until the last line. A return in between would leave the window deaf to user
    // input.
    m_showing = true;
    for (int b = 0; b < B::BoxCount; ++b) {
        m_checks[size_t(b)]->setChecked(e.ticked(b));
        m_checks[size_t(b)]->setEnabled(e.tickEnabled(b));
        m_widgets[size_t(b)]->setEnabled(e.boxEnabled(b));
        showChoices(b);
        const QString text = e.text(b);
        if (QComboBox *combo = m_combos[size_t(b)]) {
            // Text is written only when it differs, which keeps the caret and a proposed
            // completion in place when the change came from typing.
            if (combo->currentText() != text) {
                // The exact match respects case. A text not in the list gives -1, which clears the
                // selection, and is then set as free text in its own spelling.
                const int index = combo->findText(text, Qt::MatchExactly);
                combo->setCurrentIndex(index);
                if (index < 0)
                    combo->setEditText(text);
            }
        } else if (m_edits[size_t(b)]->text() != text) {
            m_edits[size_t(b)]->setText(text);
        }
    }
    // An empty style lets the style sheet of the window apply again.
    m_edits[B::Number]->setStyleSheet(e.numberRed() ? QStringLiteral("color: #FF0000;")
                                                    : QString());
    m_classMark->setVisible(e.markShown(B::Class));
    m_teamMark->setVisible(e.markShown(B::Team));
    m_regionMark->setVisible(e.markShown(B::Region));
    m_startMark->setVisible(e.markShown(B::Start));
    m_nextNum->setEnabled(e.nextNumberEnabled());
    m_vacant->setEnabled(e.moveToVacantEnabled());
    m_delete->setEnabled(e.deleteEnabled());
    m_dns->setChecked(e.notStartedTicked());
    m_dns->setEnabled(e.notStartedEnabled());
    m_exitStatus->setText(e.result());
    m_elsewhere->setText(e.elsewhereText());
    m_elsewhere->setVisible(e.elsewhere() != CompetitorEditor::Elsewhere::None);
    setWindowTitle(m_captions.text(e.caption()));
    m_showing = false;
}

// A number outside the range, such as -1, leaves the focus where it is. The tab reason makes plain
// boxes select their text at once, without the delay a mouse click needs.
void TEditCmp::focusBox(int box) {
    if (box >= 0 && box < B::BoxCount)
        m_widgets[size_t(box)]->setFocus(Qt::TabFocusReason);
}

// The check box, the combo box and its inner line edit all lead to the same number; -1 means the
// widget belongs to no box, as with the buttons.
int TEditCmp::boxOfWidget(QObject *widget) const {
    for (int b = 0; b < B::BoxCount; ++b)
        if (widget == m_widgets[size_t(b)] || widget == m_edits[size_t(b)] ||
            widget == m_checks[size_t(b)])
            return b;
    return -1;
}

// Tells the editor that a box was left, so its rules run. Leaving the check box beside it does not
// count.
void TEditCmp::focusChanged(QWidget *old, QWidget *now) {
    Q_UNUSED(now)
    if (!m_editor || !old || old->window() != this)
        return;
    const int b = boxOfWidget(old);
    if (b >= 0 && old != m_checks[size_t(b)])
        m_editor->leaveBox(b);
}

// For keys that act while the focus stays put: focusChanged does not fire then, so the box is left
// by hand.
void TEditCmp::leaveFocusedBox(QWidget *focus) {
    const int b = boxOfWidget(focus);
    if (b >= 0 && focus != m_checks[size_t(b)])
        m_editor->leaveBox(b);
}

// Returns true when the key is used up and must not reach the focused control.
bool TEditCmp::handleKey(QWidget *focus, const QKeyEvent &event) {
    if (!m_editor)
        return false;
    const int key = event.key();
    // Ctrl+S also where the keyboard layout is Russian (the same key gives Ы).
    const bool ctrlS =
        event.modifiers().testFlag(Qt::ControlModifier) && (key == Qt::Key_S || key == 0x042B);
    if (key == Qt::Key_F10 || ctrlS) {
        // Saving first would store the text of the box before its leaving rules had run.
        leaveFocusedBox(focus);
        m_editor->SaveBtnClick(CompetitorEditor::Button::Save);
        return true;
    }
    switch (key) {
    // The editor decides what Esc does, so the key does not reach the default rejection of
    // QDialog.
    case Qt::Key_Escape:
        m_editor->escapePressed();
        return true;
    case Qt::Key_F2:
    case Qt::Key_F8:
        m_editor->functionKey(key);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // Enter presses a focused button, and toggles check boxes such as the not-started one. The
        // check boxes beside the fields are excepted: there Enter acts as in the box itself.
        if (auto *button = qobject_cast<QAbstractButton *>(focus);
            button && boxOfWidget(focus) < 0) {
            button->click();
            return true;
        }
        const int b = boxOfWidget(focus);
        if (b < 0)
            return false;
        // A combo box's popup takes its own Enter.
        if (QComboBox *combo = m_combos[size_t(b)]; combo && combo->view()->isVisible())
            return false;
        // The box is left before the next one gets the focus: its rules apply first.
        m_editor->leaveBox(b);
        // If this moves the focus out of the box, focusChanged leaves the same box once more, so
        // leaveBox has to bear being called twice in a row.
        m_editor->enterPressed(b);
        return true;
    }
    default:
        return false;
    }
}

// A key the focused control does not accept goes on to its parents, which may carry this filter
// too. The focus test makes sure it is handled once, with the right widget.
bool TEditCmp::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        watched == QApplication::focusWidget()) {
        if (handleKey(static_cast<QWidget *>(watched), *static_cast<QKeyEvent *>(event)))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TEditCmp::NextNumBtnClick() {
    if (m_editor)
        m_editor->NextNumBtnClick();
}

// The four buttons from here on share one method of the editor and differ only in the argument.
// None of them closes the window; that happens when the editor emits finished.
void TEditCmp::SaveBtnClick() {
    if (m_editor)
        m_editor->SaveBtnClick(CompetitorEditor::Button::Save);
}

void TEditCmp::ExitBtnClick() {
    if (m_editor)
        m_editor->SaveBtnClick(CompetitorEditor::Button::Exit);
}

void TEditCmp::MoveToVacantBtnClick() {
    if (m_editor)
        m_editor->SaveBtnClick(CompetitorEditor::Button::MoveToVacant);
}

void TEditCmp::DeleteCompClick() {
    if (m_editor)
        m_editor->SaveBtnClick(CompetitorEditor::Button::Delete);
}
