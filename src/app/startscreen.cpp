/*
 * Builds the start screen and turns clicks on it into signals. The constructor assembles three
 * blocks (commands, appearance, recent events) inside one scroll area, in two columns whose
 * direction can be switched later. State comes in through setRecentEvents(), showAppearance(),
 * setScaleNote() and setSideBySide(), and the user's choices go out as signals. Values set from
 * code do not come back as choices, because the controls are wired to signals that Qt emits for
 * user actions only. The recent list's container is reached through the parent of m_noRecent, so
 * buildRecent() has to run before the list is filled or searched.
 */
#include "startscreen.h"

#include "icons.h"
#include "storedsettings.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>

namespace {
// Least sizes in Qt's logical pixels. The Fixed vertical policy then holds a button at its size
// hint, so a larger font can still make it taller than this.
constexpr int CommandHeight = 96;
constexpr int CommandWidth = 300;
constexpr int RecentHeight = 64;

// Makes a button that fills its column's width but does not grow in height. The font is raised by
// 8 points from the widget's own, so it follows the application's font size.
QToolButton *commandButton(const QString &name, const QString &caption, const QIcon &icon,
                           QWidget *parent) {
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    b->setIcon(icon);
    b->setIconSize(QSize(48, 48));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setMinimumSize(CommandWidth, CommandHeight);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont f = b->font();
    f.setPointSize(f.pointSize() + 8);
    f.setBold(true);
    b->setFont(f);
    b->setStyleSheet(QStringLiteral("QToolButton { background: #E06C00; color: white; border: "
                                    "none; border-radius: 6px; padding: 0 16px; }"
                                    "QToolButton:pressed { background: #B04A00; }"
                                    "QToolButton:disabled { background: #C9CED6; }"));
    return b;
}
} // namespace

// Splits the path into two lines at the newline: "/home/u/cup.2024.csv" gives "cup.2024" above
// "/home/u". completeBaseName() cuts only the last suffix, so dots inside an event's name survive.
// The full path with its suffix is in the tooltip.
RecentEventButton::RecentEventButton(const QString &path, QWidget *parent)
    : QPushButton(parent)
    , m_path(path) {
    setObjectName(QStringLiteral("RecentEvent"));
    // Its texts are a file's name and folder: data, in no language.
    setProperty("showsData", true);
    const QFileInfo file(path);
    setText(file.completeBaseName() + QLatin1Char('\n') +
            QDir::toNativeSeparators(file.absolutePath()));
    setToolTip(QDir::toNativeSeparators(path));
    setMinimumHeight(RecentHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setStyleSheet(QStringLiteral("QPushButton { text-align: left; background: #EEF2F7; border: "
                                 "1px solid #C9CED6; border-radius: 4px; padding: 4px 12px; }"
                                 "QPushButton:pressed { background: #D5DEE9; }"));
}

StartScreen::StartScreen(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("StartScreen"));
    // The screen never makes the window larger: on a low one its content scrolls.
    auto *scroll = new QScrollArea(this);
    // Lets the content follow the viewport's width, so the word-wrapped labels break their lines
    // instead of forcing a horizontal scroll bar.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(scroll);
    // White as the pages are, in either palette.
    content->setBackgroundRole(QPalette::Base);
    content->setAutoFillBackground(true);
    scroll->viewport()->setBackgroundRole(QPalette::Base);
    scroll->setWidget(content);
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(scroll);
    auto *outer = new QVBoxLayout(content);
    outer->setContentsMargins(24, 16, 24, 16);
    // A plain QBoxLayout, not a QHBoxLayout, since setSideBySide() changes its direction later.
    m_columns = new QBoxLayout(QBoxLayout::LeftToRight);
    m_columns->setSpacing(24);
    outer->addLayout(m_columns, 1);
    auto *left = new QVBoxLayout;
    left->setSpacing(12);
    left->addWidget(buildCommands(content));
    left->addWidget(buildAppearance(content));
    // Takes up the spare height, so the two blocks stay together at the top of their column.
    left->addStretch(1);
    m_columns->addLayout(left, 1);
    m_columns->addWidget(buildRecent(content), 1);
    // Shows the "no recent events" label until a list arrives. It must come after buildRecent(),
    // which creates the label and the layout used here.
    setRecentEvents({});
}

QWidget *StartScreen::buildCommands(QWidget *parent) {
    auto *box = new QWidget(parent);
    auto *v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(12);
    m_new = commandButton(QStringLiteral("NewEvent"), QStringLiteral("New event"),
                          topBarIcon(TopBarIcon::NewBase), box);
    m_open = commandButton(QStringLiteral("OpenEvent"), QStringLiteral("Open event"),
                           topBarIcon(TopBarIcon::OpenBase), box);
    connect(m_new, &QToolButton::clicked, this, &StartScreen::newEventRequested);
    connect(m_open, &QToolButton::clicked, this, &StartScreen::openEventRequested);
    auto *hint = new QLabel(QStringLiteral("Hardware setup works without an event. Start, "
                                           "Competitors, Courses and Event settings open once an "
                                           "event is open."),
                            box);
    hint->setObjectName(QStringLiteral("StartScreenHint"));
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color: #3C4A5C;"));
    v->addWidget(m_new);
    v->addWidget(m_open);
    v->addWidget(hint);
    return box;
}

QWidget *StartScreen::buildAppearance(QWidget *parent) {
    auto *group = new QGroupBox(QStringLiteral("Screen"), parent);
    group->setObjectName(QStringLiteral("ScreenGB"));
    auto *v = new QVBoxLayout(group);
    auto *row = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("Interface scale"), group);
    m_scale = new QComboBox(group);
    m_scale->setObjectName(QStringLiteral("InterfaceScale"));
    // Each entry carries its percentage as item data. The scaleChosen signal and showAppearance()
    // both go by that number, so the caption can change without touching them.
    for (const int percent : StoredSettings::Scales)
        m_scale->addItem(QStringLiteral("%1 %").arg(percent), percent);
    row->addWidget(label);
    row->addWidget(m_scale, 1);
    v->addLayout(row);
    m_scaleNote = new QLabel(group);
    m_scaleNote->setObjectName(QStringLiteral("ScaleNote"));
    m_scaleNote->setWordWrap(true);
    m_scaleNote->setStyleSheet(QStringLiteral("color: #B04A00; font-weight: bold;"));
    // Hidden while there is nothing to say; setScaleNote() shows it once it gets a text.
    m_scaleNote->hide();
    v->addWidget(m_scaleNote);
    m_daylight = new QCheckBox(QStringLiteral("High-contrast daylight palette"), group);
    m_daylight->setObjectName(QStringLiteral("DaylightPalette"));
    v->addWidget(m_daylight);
    // activated and clicked fire only when the user acts, not on setCurrentIndex() or
    // setChecked(). With currentIndexChanged or toggled instead, showAppearance() would report the
    // stored look as a new choice.
    connect(m_scale, &QComboBox::activated, this,
            [this](int index) { Q_EMIT scaleChosen(m_scale->itemData(index).toInt()); });
    connect(m_daylight, &QCheckBox::clicked, this, &StartScreen::daylightChosen);
    return group;
}

// The list scrolls on its own under its title, so a long list does not push the title away.
QWidget *StartScreen::buildRecent(QWidget *parent) {
    auto *box = new QWidget(parent);
    auto *v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    auto *title = new QLabel(QStringLiteral("Recent events"), box);
    title->setObjectName(QStringLiteral("RecentEventsLabel"));
    QFont f = title->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    title->setFont(f);
    v->addWidget(title);
    auto *scroll = new QScrollArea(box);
    scroll->setObjectName(QStringLiteral("RecentEvents"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *list = new QWidget(scroll);
    m_recentList = new QVBoxLayout(list);
    m_recentList->setContentsMargins(0, 0, 0, 0);
    // Besides being the empty-list text, this label marks the list widget: setRecentEvents() and
    // recentButtons() find the container as its parent. Moving it to another parent would break
    // both.
    m_noRecent = new QLabel(QStringLiteral("No recent events yet."), list);
    m_noRecent->setObjectName(QStringLiteral("NoRecentEvents"));
    m_recentList->addWidget(m_noRecent);
    // Stays last in the layout. Buttons are inserted ahead of the label and this stretch, which
    // keeps them packed at the top.
    m_recentList->addStretch(1);
    scroll->setWidget(list);
    v->addWidget(scroll, 1);
    return box;
}

// Replaces the whole list; the paths are shown in the order given, without sorting or removing
// duplicates.
void StartScreen::setRecentEvents(const QStringList &paths) {
    // Plain delete, not deleteLater(): recentButtons() searches the children, so a button awaiting
    // deletion would still be reported. The loop runs over a returned list, which the deletions do
    // not alter.
    for (RecentEventButton *b : recentButtons())
        delete b;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        auto *b = new RecentEventButton(paths.at(i), m_noRecent->parentWidget());
        // The path is captured by value, because the caller's list may be gone by the time of the
        // click.
        connect(b, &QPushButton::clicked, this,
                [this, path = paths.at(i)] { Q_EMIT recentEventChosen(path); });
        // Index i puts the first path at the top, and the label and the stretch move down by one
        // with each insertion.
        m_recentList->insertWidget(int(i), b);
    }
    m_noRecent->setVisible(paths.isEmpty());
}

// Searches by type, which works because RecentEventButton has Q_OBJECT; without it findChildren()
// could not tell these from other buttons.
QList<RecentEventButton *> StartScreen::recentButtons() const {
    return m_noRecent->parentWidget()->findChildren<RecentEventButton *>();
}

// A scale that is not offered falls back to the first entry: for 130 findData() gives -1, so index
// 0 (100 %) is shown.
void StartScreen::showAppearance(int scalePercent, bool daylight) {
    const int index = m_scale->findData(scalePercent);
    m_scale->setCurrentIndex(index < 0 ? 0 : index);
    m_daylight->setChecked(daylight);
}

// An empty text hides the label, so it takes no room in the group.
void StartScreen::setScaleNote(const QString &text) {
    m_scaleNote->setText(text);
    m_scaleNote->setVisible(!text.isEmpty());
}

// Only the direction changes. Both columns stay in the layout with their equal stretch, so this
// can be called at any time, as on a screen rotation.
void StartScreen::setSideBySide(bool on) {
    m_columns->setDirection(on ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}
