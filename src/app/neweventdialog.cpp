/*
 * Asks for the name, days and folder of a new event and lets the user leave with Create only when
 * the file can be made. The widgets and m_folder hold the state, and answer() gathers them afresh
 * whenever it is called. showFile() turns that answer into the path shown under the form, while
 * problem() runs it through NewEvent::check() and accept() acts on the result. Nothing is created
 * on disk here: ask() only returns the answer, or nothing when the user cancels.
 */
#include "neweventdialog.h"

#include "captions.h"
#include "eventsettings.h"
#include "touchkeyboard.h"
#include "touchwindows.h"

#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Also the upper limit for a proposed number of days, which the constructor clamps to this range.
constexpr int MostDaysOffered = 14;

// Texts from the captions, already translated: a class the translation pass leaves alone.
class ShownText : public QLabel {
public:
    using QLabel::QLabel;
};
} // namespace

// The captions are kept by reference and must outlive the dialog; the folder dialog and the
// proposed folder are stored in it.
NewEventDialog::NewEventDialog(const Captions &captions, PathDialog folderDialog,
                               NewEventAnswer proposal, QWidget *parent, TouchWindows *touch)
    : QDialog(parent)
    , m_captions(captions)
    , m_folderDialog(std::move(folderDialog))
    , m_folder(proposal.folder) {
    setObjectName(QStringLiteral("NewEventDialog"));
    setWindowTitle(caption("NewEventTitle", "New event"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    m_name = new QLineEdit(proposal.name, this);
    m_name->setObjectName(QStringLiteral("NewEventName"));
    m_name->setMinimumWidth(420);
    form->addRow(new ShownText(caption("NewEventName", "Event name"), this), m_name);
    m_days = new QComboBox(this);
    m_days->setObjectName(QStringLiteral("NewEventDays"));
    // Each entry carries its number as item data, which answer() reads back, so the result does
    // not depend on the shown text or the index.
    for (int d = 1; d <= MostDaysOffered; ++d)
        m_days->addItem(QString::number(d), d);
    // Clamped before it becomes an index: a proposal of 0 selects 1 day at index 0, and 20 selects
    // 14 days at index 13.
    m_days->setCurrentIndex(qBound(1, proposal.days, MostDaysOffered) - 1);
    form->addRow(new ShownText(caption("NewEventDays", "Number of days"), this), m_days);
    auto *folderRow = new QHBoxLayout;
    m_folderText = new ShownText(this);
    m_folderText->setObjectName(QStringLiteral("NewEventFolder"));
    m_folderText->setWordWrap(true);
    m_chooseFolder = new QToolButton(this);
    m_chooseFolder->setObjectName(QStringLiteral("NewEventChooseFolder"));
    m_chooseFolder->setText(caption("NewEventChoose", "Choose folder…"));
    m_chooseFolder->setMinimumHeight(44);
    folderRow->addWidget(m_folderText, 1);
    folderRow->addWidget(m_chooseFolder);
    form->addRow(new ShownText(caption("NewEventFolder", "Folder"), this), folderRow);
    layout->addLayout(form);
    m_file = new ShownText(this);
    m_file->setObjectName(QStringLiteral("NewEventFile"));
    m_file->setWordWrap(true);
    layout->addWidget(m_file);
    m_problem = new ShownText(this);
    m_problem->setObjectName(QStringLiteral("NewEventProblem"));
    m_problem->setWordWrap(true);
    m_problem->setStyleSheet(QStringLiteral("color: #C62828; font-weight: bold;"));
    layout->addWidget(m_problem);

    auto *buttons = new QHBoxLayout;
    m_create = new QPushButton(caption("NewEventCreate", "Create"), this);
    m_create->setObjectName(QStringLiteral("NewEventCreate"));
    // Makes Enter in the name box press Create, which still goes through the checks in accept().
    m_create->setDefault(true);
    auto *cancel = new QPushButton(caption("NewEventCancel", "Cancel"), this);
    cancel->setObjectName(QStringLiteral("NewEventCancel"));
    buttons->addStretch(1);
    buttons->addWidget(m_create);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // Without touch windows the dialog makes a plain keyboard of its own, so m_keyboard is set
    // either way.
    m_keyboard = touch ? touch->makeKeyboard(this) : new TouchKeyb(this);
    m_keyboard->setObjectName(QStringLiteral("NewEventKeyboard"));
    m_keyboard->setFixedHeight(TouchKeyb::PanelHeight);
    layout->addWidget(m_keyboard);

    connect(m_chooseFolder, &QToolButton::clicked, this, &NewEventDialog::chooseFolder);
    connect(m_name, &QLineEdit::textChanged, this, &NewEventDialog::showFile);
    connect(m_create, &QPushButton::clicked, this, &NewEventDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &NewEventDialog::reject);
    // The proposed name was set before textChanged was connected, so the first path has to be
    // shown by hand.
    showFile();
    m_name->setFocus();
}

// The second argument is the English text handed over as the fallback. It is read as UTF-8 because
// some of these texts hold characters such as the ellipsis.
QString NewEventDialog::caption(const char *name, const char *design) const {
    return m_captions.captionOr(QLatin1String(name), QString::fromUtf8(design));
}

// The name is trimmed here, so blanks around it reach neither the path nor the caller.
NewEventAnswer NewEventDialog::answer() const {
    return {m_name->text().trimmed(), m_folder, m_days->currentData().toInt()};
}

void NewEventDialog::chooseFolder() {
    PathRequest request;
    request.mode = PathRequest::Mode::Folder;
    request.title = caption("NewEventChoose", "Choose folder…");
    request.folder = m_folder;
    // An empty function counts as a cancelled choice. An empty result keeps the folder chosen
    // before.
    const QString folder = m_folderDialog ? m_folderDialog(request) : QString();
    if (!folder.isEmpty())
        m_folder = folder;
    showFile();
    m_name->setFocus();
}

void NewEventDialog::showFile() {
    m_folderText->setText(QDir::toNativeSeparators(m_folder));
    const QString path = NewEvent::path(answer());
    m_file->setText(path.isEmpty()
                        ? QString()
                        : caption("NewEventFile", "File: %1").arg(QDir::toNativeSeparators(path)));
    // The reason shown belonged to the former answer, so it goes as soon as the name or folder is
    // touched; the next press of Create checks again.
    m_problem->clear();
}

QString NewEventDialog::problem() const {
    // One copy serves both the check and the path in the message, so the two agree.
    const NewEventAnswer a = answer();
    switch (NewEvent::check(a)) {
    case NewEvent::Problem::None:
        return {};
    case NewEvent::Problem::NoName:
        return caption("NewEventNoName", "Type the event's name.");
    case NewEvent::Problem::NoFolder:
        return caption("NewEventNoFolder", "Choose the folder for the event's file.");
    case NewEvent::Problem::Exists:
        return caption("NewEventExists", "The folder holds an event of that name already: %1. "
                                         "Choose another name, or open it with Open event.")
            .arg(QDir::toNativeSeparators(NewEvent::path(a)));
    }
    return {};
}

// Overrides the slot that closes the dialog with success, so the Create button cannot get past the
// check. The disk is looked at on this press and not while typing, so a file that appeared in the
// meantime is noticed. On a problem the dialog stays open with its entries kept.
void NewEventDialog::accept() {
    const QString why = problem();
    if (!why.isEmpty()) {
        m_problem->setText(why);
        return;
    }
    QDialog::accept();
}

std::optional<NewEventAnswer> NewEventDialog::ask(const Captions &captions, PathDialog folderDialog,
                                                  NewEventAnswer proposal, QWidget *parent,
                                                  TouchWindows *touch) {
    NewEventDialog dialog(captions, std::move(folderDialog), std::move(proposal), parent, touch);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Read while the dialog still exists, since answer() takes its values from the widgets.
    return dialog.answer();
}
