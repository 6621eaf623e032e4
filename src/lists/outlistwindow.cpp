/*
 * Runs a modal dialog in which the user picks a list type, ticks its groups and edits the layout,
 * then prints the list or writes it to a file. The widgets are the working copy of the settings,
 * with the fonts beside them in m_fonts: showSettings() spreads a settings object over them, and
 * formSettings() gathers it again for saving and for output. A chosen field's layout travels in
 * its list item, from where fieldSelected() copies it to the editors and storeFieldLayout() copies
 * edits back. m_loading marks the times when code fills widgets, so that handlers don't take this
 * for user input. prepare() has to run before the window is shown, because the constructor puts in
 * plain defaults and no groups.
 */
#include "outlistwindow.h"

#include "captions.h"
#include "touchwindows.h"

#include "competitortable.h"
#include "eventsettings.h"
#include "fieldlists.h"
#include "listpainter.h"
#include "numberedit.h"
#include "usersettings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSettings>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using S = ListOutputSettings;

// Item data slots of the four field lists. The group list also uses Qt::UserRole, but for a
// group's id, so these roles must not be read from its items.
enum FieldRole { KeyRole = Qt::UserRole, WidthRole, SeparatorRole, AlignRole, CapsRole };

// Packs a field into an item that fieldOf() can unpack, with the enums stored as int. The name is
// that of a default FieldLists; nameChoices() puts the interface's language over it. The caller
// must add the item to a list, which then owns it.
QListWidgetItem *fieldItem(const S::Field &f) {
    auto *item = new QListWidgetItem(FieldLists().nameOf(f.key));
    item->setData(KeyRole, f.key);
    item->setData(WidthRole, f.widthMm);
    item->setData(SeparatorRole, int(f.separator));
    item->setData(AlignRole, int(f.align));
    item->setData(CapsRole, f.caps);
    return item;
}

// Inverse of fieldItem(): a property added to one has to be added to the other, or it is lost
// between showing the settings and reading them back.
S::Field fieldOf(const QListWidgetItem *item) {
    S::Field f;
    f.key = item->data(KeyRole).toString();
    f.widthMm = item->data(WidthRole).toInt();
    f.separator = S::Separator(item->data(SeparatorRole).toInt());
    f.align = S::Align(item->data(AlignRole).toInt());
    f.caps = item->data(CapsRole).toBool();
    return f;
}

// Keys from top to bottom. This order is what formSettings() stores as the sort order, and the Add
// button searches the result for duplicates.
QStringList keysOf(const QListWidget *list) {
    QStringList keys;
    for (int i = 0; i < list->count(); ++i)
        keys.append(list->item(i)->data(KeyRole).toString());
    return keys;
}

// Everything but the key keeps the defaults of S::Field, which is the layout a newly added field
// starts with.
S::Field keyField(const QString &key) {
    S::Field f;
    f.key = key;
    return f;
}

// A list of fields; `allFields`: every field of the field list, in its order.
QListWidget *fieldList(QWidget *parent, const char *name, bool allFields = false) {
    auto *list = new QListWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setMinimumSize(60, 80);
    // Field names, named in the interface's language by nameChoices().
    list->setProperty("fixedChoices", true);
    // A view does not take ownership of its delegate, so the list is made its parent to have it
    // deleted too.
    list->setItemDelegate(new FingertipRows(list));
    const FieldLists lists;
    if (allFields)
        for (const QString &key : lists.FieldKeys())
            list->addItem(fieldItem(keyField(key)));
    return list;
}

// Buttons between an available and a chosen list: add the available field (once), remove the
// chosen one, move it up or down. `changed` runs after each.
QWidget *chooser(QWidget *parent, QListWidget *full, QListWidget *sel, const QString &prefix,
                 const std::function<void()> &changed) {
    // The box is the context of the connections below, which therefore end with it. The handlers
    // run long after this call returns, so they capture the list pointers and `changed` by value.
    auto *box = new QWidget(parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    auto *buttons = new QVBoxLayout;
    const auto button = [&](const char *name, const QString &text, const QString &tip) {
        auto *b = new QToolButton(box);
        b->setObjectName(prefix + QLatin1String(name));
        b->setText(text);
        b->setToolTip(tip);
        b->setMinimumSize(40, 36);
        buttons->addWidget(b);
        return b;
    };
    QToolButton *add = button("Add", QStringLiteral(">"), QStringLiteral("Add"));
    QToolButton *remove = button("Remove", QStringLiteral("<"), QStringLiteral("Remove"));
    QToolButton *up = button("Up", QStringLiteral("\u2191"), QStringLiteral("Up"));
    QToolButton *down = button("Down", QStringLiteral("\u2193"), QStringLiteral("Down"));
    buttons->addStretch(1);
    row->addWidget(full, 1);
    row->addLayout(buttons);
    row->addWidget(sel, 1);
    QObject::connect(add, &QToolButton::clicked, box, [=] {
        const QListWidgetItem *item = full->currentItem();
        if (!item || keysOf(sel).contains(item->data(KeyRole).toString()))
            return;
        // A fresh item with default layout. Its text is then taken from the available list,
        // because fieldItem() gives the name as designed while that list may already be
        // translated.
        QListWidgetItem *added = fieldItem(keyField(item->data(KeyRole).toString()));
        added->setText(item->text());
        sel->addItem(added);
        // Making the new item current lets the layout editors work on it at once.
        sel->setCurrentRow(sel->count() - 1);
        changed();
    });
    QObject::connect(remove, &QToolButton::clicked, box, [=] {
        // takeItem() hands the item over to the caller, hence the delete. With nothing selected
        // the row is -1, takeItem() returns null and deleting that does nothing.
        delete sel->takeItem(sel->currentRow());
        changed();
    });
    const auto move = [=](int by) {
        const int from = sel->currentRow();
        const int to = from + by;
        // The test of `from` is not covered by those of `to`: with no selection, Down gives from =
        // -1 and to = 0, which looks like a valid target. With three items, Down on row 2 gives to
        // = 3 and is refused.
        if (from < 0 || to < 0 || to >= sel->count())
            return;
        // The item is taken out before it is inserted, so `to` counts in the shortened list.
        // Moving A down in A, B, C leaves B, C, and inserting at 1 gives B, A, C.
        sel->insertItem(to, sel->takeItem(from));
        // Taking the item out moved the selection to another row; this returns it to the moved
        // item, so repeated clicks carry the same one along.
        sel->setCurrentRow(to);
        changed();
    };
    QObject::connect(up, &QToolButton::clicked, box, [=] { move(-1); });
    QObject::connect(down, &QToolButton::clicked, box, [=] { move(1); });
    return box;
}

// Radio buttons in a row, ids 0.., the first chosen.
QGroupBox *radioGroup(QWidget *parent, const QString &title, const char *name,
                      const QStringList &captions, QButtonGroup *&group) {
    // Each button's id is its caption's position. Callers cast ids to enum values and back, so the
    // captions must stand in the order of the enum. The new group is handed back through `group`
    // and belongs to the box.
    auto *box = new QGroupBox(title, parent);
    box->setObjectName(QLatin1String(name));
    auto *column = new QVBoxLayout(box);
    group = new QButtonGroup(box);
    for (int i = 0; i < captions.size(); ++i) {
        auto *b = new QRadioButton(captions[i], box);
        group->addButton(b, i);
        column->addWidget(b);
    }
    // Needs at least one caption, since button(0) would otherwise be null.
    group->button(0)->setChecked(true);
    return box;
}

} // namespace

// The table and the event are kept by reference and must outlive the window.
TOutList::TOutList(const TCompetitorTable &table, const TEventSettings &event, Options options,
                   QWidget *parent)
    : QDialog(parent)
    , m_table(table)
    , m_event(event)
    , m_options(std::move(options))
    , m_fonts(S::FontCount)
    , m_type(new QComboBox(this))
    , m_groups(new QListWidget(this))
    , m_selectAll(new QCheckBox(QStringLiteral("Select all"), this))
    , m_output(new QComboBox(this))
    , m_ok(new QPushButton(QStringLiteral("OK"), this))
    , m_cancel(new QPushButton(QStringLiteral("Cancel"), this))
    , m_settingsButton(new QPushButton(QStringLiteral("Settings"), this))
    , m_status(new QLabel(this)) {
    setObjectName(QStringLiteral("OutList"));
    if (m_options.captions)
        connect(m_options.captions, &Captions::captionsChanged, this, &TOutList::nameChoices);
    setWindowTitle(QStringLiteral("List output"));
    setModal(true);
    // The missing dialogs and the settings source get defaults here, so later code calls them
    // without a check. shownKeys gets none and is tested wherever it is used.
    if (!m_options.askPath)
        m_options.askPath = [this](const PathRequest &r) { return askWithFileDialog(this, r); };
    if (!m_options.askPrinter)
        m_options.askPrinter = [this](QPrinter &printer) {
            QPrintDialog dialog(&printer, this);
            return dialog.exec() == QDialog::Accepted;
        };
    if (!m_options.askFont)
        m_options.askFont = [this](const QFont &font) -> std::optional<QFont> {
            bool ok = false;
            const QFont chosen = QFontDialog::getFont(&ok, font, this);
            // Cancelling has to be told apart from choosing a font, since getFont() returns a
            // usable font in both cases.
            return ok ? std::optional<QFont>(chosen) : std::nullopt;
        };
    if (!m_options.settings)
        m_options.settings = [] { return openUserSettings(); };

    auto *strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("LeftStrip"));
    // The strip exactly fills the narrow window between the layout's margins of 10 on each side:
    // 265 - 20 = 245.
    strip->setFixedWidth(NarrowWidth - 20);
    buildLeftStrip(strip);
    m_settingsPanel = buildSettings();
    m_settingsPanel->setVisible(false);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(strip);
    layout->addWidget(m_settingsPanel, 1);

    // Connected after both halves are built. Filling the combo box in buildLeftStrip() already
    // changes its index, and the handler would then reach settings widgets that are still null.
    // Changing the type replaces the form with the settings stored for the new type, so edits not
    // saved for the old one are dropped.
    connect(m_type, &QComboBox::currentIndexChanged, this, [this] {
        if (m_loading)
            return;
        showSettings(S::load(*m_options.settings(), listType()));
        fillGroups();
    });
    // Works in one direction: it sets the groups, while ticking a single group does not change
    // this box.
    connect(m_selectAll, &QCheckBox::toggled, this, [this](bool on) {
        if (m_loading)
            return;
        for (int i = 0; i < m_groups->count(); ++i)
            m_groups->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    });
    connect(m_ok, &QPushButton::clicked, this, &TOutList::OKClick);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_settingsButton, &QPushButton::clicked, this, &TOutList::SettingsClick);
    // Gives the form a complete state without opening the user's settings. The group list stays
    // empty until prepare() or a change of type fills it.
    showSettings(S::defaults(S::ByClass));
}

TOutList::~TOutList() = default;

// The widgets were created as children of the window; adding them to this layout moves them into
// the strip.
void TOutList::buildLeftStrip(QWidget *strip) {
    auto *column = new QVBoxLayout(strip);
    column->setContentsMargins(0, 0, 0, 0);
    m_type->setObjectName(QStringLiteral("TypeCB"));
    // listType() turns the index straight into S::Type, so the names must come in the order of
    // that enum.
    m_type->addItems(S::typeNames());
    m_groups->setObjectName(QStringLiteral("CLB"));
    m_selectAll->setObjectName(QStringLiteral("SelectAll"));
    m_output->setObjectName(QStringLiteral("OutputCB"));
    // The order must match the Output enum, because output() compares the index with ToPrinter.
    m_output->addItems({QStringLiteral("Printer"), QStringLiteral("File")});
    m_output->setProperty("fixedChoices", true);
    m_output->setCurrentIndex(ToFile);
    m_status->setObjectName(QStringLiteral("OutputStatus"));
    m_status->setWordWrap(true);
    m_ok->setObjectName(QStringLiteral("OK"));
    m_ok->setDefault(true);
    m_cancel->setObjectName(QStringLiteral("Cancel"));
    m_settingsButton->setObjectName(QStringLiteral("SettingsBtn"));
    auto *typeLabel = new QLabel(QStringLiteral("List type"), strip);
    typeLabel->setBuddy(m_type);
    column->addWidget(typeLabel);
    column->addWidget(m_type);
    column->addWidget(m_groups, 1);
    column->addWidget(m_selectAll);
    auto *outputLabel = new QLabel(QStringLiteral("Output to"), strip);
    outputLabel->setBuddy(m_output);
    column->addWidget(outputLabel);
    column->addWidget(m_output);
    column->addWidget(m_status);
    for (QPushButton *b : {m_ok, m_cancel, m_settingsButton}) {
        b->setMinimumHeight(36);
        column->addWidget(b);
    }
}

QWidget *TOutList::buildSettings() {
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("SettingsPanel"));
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    // One column: the window is 710 pixels wide in all.
    grid->addWidget(buildTitleGroup(), 0, 0);
    grid->addWidget(buildSortGroup(), 1, 0);
    grid->addWidget(buildFieldsGroup(), 2, 0);
    m_saveSettings = new QToolButton(panel);
    m_saveSettings->setObjectName(QStringLiteral("SaveSettings"));
    m_saveSettings->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    m_saveSettings->setIconSize(QSize(28, 28));
    m_saveSettings->setToolTip(QStringLiteral("Save settings"));
    connect(m_saveSettings, &QToolButton::clicked, this, &TOutList::SaveSettingsClick);
    grid->addWidget(m_saveSettings, 3, 0, Qt::AlignLeft);
    // Spare height goes to rows 1 and 2, the sort and field groups, whose lists gain from it; the
    // title rows and the save button keep their size.
    grid->setRowStretch(1, 1);
    grid->setRowStretch(2, 1);
    return panel;
}

QWidget *TOutList::buildTitleGroup() {
    auto *box = new QWidget(this);
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    // Makes a button bound to one entry of m_fonts. The click handler captures `which` by value,
    // as it outlives this helper.
    const auto fontButton = [&](S::Font which, const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, box);
        b->setObjectName(QLatin1String(name));
        connect(b, &QPushButton::clicked, this, [this, which] { chooseFont(which); });
        return b;
    };
    m_title = new QLineEdit(box);
    m_title->setPlaceholderText(QStringLiteral("The event's title"));
    m_title->setObjectName(QStringLiteral("TitleEdit"));
    auto *titleLabel = new QLabel(QStringLiteral("Title:"), box);
    titleLabel->setBuddy(m_title);
    grid->addWidget(titleLabel, 0, 0);
    grid->addWidget(m_title, 0, 1);
    grid->addWidget(fontButton(S::TitleFont, "TitleFont", QStringLiteral("Font")), 0, 2);
    m_eventTitle = new QCheckBox(QStringLiteral("Event title"), box);
    m_eventTitle->setObjectName(QStringLiteral("EventTitleCB"));
    m_organizers = new QCheckBox(QStringLiteral("Organizers"), box);
    m_organizers->setObjectName(QStringLiteral("OrganizersCB"));
    m_dayLine = new QCheckBox(QStringLiteral("Day title, date and place"), box);
    m_dayLine->setObjectName(QStringLiteral("DayLineCB"));
    const std::pair<QCheckBox *, std::pair<S::Font, const char *>> boxes[] = {
        {m_eventTitle, {S::EventTitleFont, "EventTitleFont"}},
        {m_organizers, {S::OrganizersFont, "OrganizersFont"}},
        {m_dayLine, {S::DayFont, "DayFont"}}};
    // Row 0 holds the title. The three check boxes take rows 1 to 3, which leaves row 4 for
    // "Output by" and row 5 for the list name.
    int row = 1;
    for (const auto &[check, font] : boxes) {
        grid->addWidget(check, row, 0, 1, 2);
        grid->addWidget(fontButton(font.first, font.second, QStringLiteral("Font")), row, 2);
        ++row;
    }
    m_outputBy = new QComboBox(box);
    m_outputBy->setObjectName(QStringLiteral("OutputByCB"));
    // The index is cast to S::OutputBy in formSettings(), so the entries, the blank first one
    // included, must keep the enum's order.
    m_outputBy->addItems({QString(), QStringLiteral("Director"), QStringLiteral("Secretary")});
    m_outputBy->setProperty("fixedChoices", true);
    auto *byLabel = new QLabel(QStringLiteral("Output by:"), box);
    byLabel->setBuddy(m_outputBy);
    grid->addWidget(byLabel, row, 0);
    grid->addWidget(m_outputBy, row, 1);
    grid->addWidget(fontButton(S::OutputFont, "OutputFont", QStringLiteral("Font")), row, 2);
    ++row;
    m_listName = new QLineEdit(box);
    m_listName->setObjectName(QStringLiteral("ListNameEdit"));
    auto *nameLabel = new QLabel(QStringLiteral("List name:"), box);
    nameLabel->setBuddy(m_listName);
    grid->addWidget(nameLabel, row, 0);
    grid->addWidget(m_listName, row, 1);
    grid->addWidget(fontButton(S::ListFont, "ListFont", QStringLiteral("List font")), row, 2);
    grid->setColumnStretch(1, 1);
    return box;
}

QWidget *TOutList::buildSortGroup() {
    auto *box = new QGroupBox(QStringLiteral("Sort by"), this);
    box->setObjectName(QStringLiteral("SortGroup"));
    auto *column = new QVBoxLayout(box);
    m_sortFull = fieldList(box, "FullLB", true);
    m_sortSel = fieldList(box, "SelLB");
    // The callback is empty because a sort key has no layout to show; formSettings() reads the
    // keys directly from the list.
    column->addWidget(chooser(box, m_sortFull, m_sortSel, QStringLiteral("Sort"), [] {}), 1);
    m_ignoreBlank = new QCheckBox(QStringLiteral("Ignore blank values"), box);
    m_ignoreBlank->setObjectName(QStringLiteral("IgnoreBlankCB"));
    column->addWidget(m_ignoreBlank);
    return box;
}

QWidget *TOutList::buildFieldsGroup() {
    auto *box = new QGroupBox(QStringLiteral("Fields"), this);
    box->setObjectName(QStringLiteral("FieldsGroup"));
    auto *column = new QVBoxLayout(box);
    m_fieldFull = fieldList(box, "FieldFullLB", true);
    m_fieldSel = fieldList(box, "FieldSelLB");
    column->addWidget(
        chooser(box, m_fieldFull, m_fieldSel, QStringLiteral("Field"), [this] { fieldSelected(); }),
        1);
    auto *widthRow = new QHBoxLayout;
    m_width = new NumberEdit(QStringLiteral("80"), box);
    m_width->setObjectName(QStringLiteral("WidthEdit"));
    // Lets through up to three digits and also an empty field, so the user can clear it while
    // typing; storeFieldLayout() copes with the empty case.
    m_width->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), m_width));
    auto *widthLabel = new QLabel(QStringLiteral("Width limit (mm):"), box);
    widthLabel->setBuddy(m_width);
    widthRow->addWidget(widthLabel);
    widthRow->addWidget(m_width);
    column->addLayout(widthRow);
    auto *radios = new QHBoxLayout;
    // The ids of these radio buttons are stored in the item and read back as S::Separator and
    // S::Align, so the order of the captions is part of the data.
    radios->addWidget(radioGroup(
        box, QStringLiteral("End separator"), "SeparatorGroup",
        {QStringLiteral("New cell"), QStringLiteral("Space"), QStringLiteral("New line in cell")},
        m_separator));
    radios->addWidget(radioGroup(
        box, QStringLiteral("Alignment"), "AlignmentGroup",
        {QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right")}, m_align));
    radios->addWidget(radioGroup(box, QStringLiteral("Style"), "StyleGroup",
                                 {QStringLiteral("Normal"), QStringLiteral("CAPS")}, m_style));
    column->addLayout(radios);

    connect(m_fieldSel, &QListWidget::currentRowChanged, this, [this] { fieldSelected(); });
    // textEdited and idClicked report the user's own actions, unlike textChanged or toggled, so
    // filling the editors from an item does not write back to it.
    connect(m_width, &QLineEdit::textEdited, this, [this] { storeFieldLayout(); });
    for (QButtonGroup *g : {m_separator, m_align, m_style})
        connect(g, &QButtonGroup::idClicked, this, [this] { storeFieldLayout(); });
    return box;
}

// Shows the current field's layout in the editors, or the default layout when no field is current.
// It leaves m_loading false whatever it was before, so a caller's own guard ends here.
void TOutList::fieldSelected() {
    const QListWidgetItem *item = m_fieldSel->currentItem();
    const S::Field f = item ? fieldOf(item) : S::Field();
    m_loading = true;
    m_width->setText(QString::number(f.widthMm));
    m_separator->button(f.separator)->setChecked(true);
    m_align->button(f.align)->setChecked(true);
    m_style->button(f.caps ? 1 : 0)->setChecked(true);
    m_loading = false;
}

// Writes the editors to the current item at each keystroke or click; there is no separate step to
// apply them.
void TOutList::storeFieldLayout() {
    QListWidgetItem *item = m_fieldSel->currentItem();
    if (m_loading || !item)
        return;
    const int width = m_width->text().toInt();
    // An empty or zero width keeps the last one. Starting from 80, deleting one digit stores 8,
    // deleting the other stores nothing, and typing 45 stores 4 and then 45.
    if (width > 0)
        item->setData(WidthRole, width);
    item->setData(SeparatorRole, m_separator->checkedId());
    item->setData(AlignRole, m_align->checkedId());
    item->setData(CapsRole, m_style->checkedId() == 1);
}

// The painter turns the stored text into the font to start from. The choice is kept as
// QFont::toString() text, the form in which the settings hold fonts; cancelling leaves the entry
// alone.
void TOutList::chooseFont(ListOutputSettings::Font which) {
    const QFont current = ListPainter(m_fonts).font(which);
    if (const std::optional<QFont> chosen = m_options.askFont(current))
        m_fonts[which] = chosen->toString();
}

void TOutList::showSettings(const ListOutputSettings &s) {
    m_loading = true;
    m_title->setText(s.title);
    m_eventTitle->setChecked(s.eventTitle);
    m_organizers->setChecked(s.organizers);
    m_dayLine->setChecked(s.dayLine);
    m_outputBy->setCurrentIndex(int(s.outputBy));
    m_listName->setText(listTexts().listName(s.listName));
    m_fonts = s.fonts;
    m_sortSel->clear();
    for (const QString &key : s.sortKeys)
        m_sortSel->addItem(fieldItem(keyField(key)));
    m_ignoreBlank->setChecked(s.ignoreBlank);
    m_fieldSel->clear();
    for (const S::Field &f : s.fields)
        m_fieldSel->addItem(fieldItem(f));
    m_loading = false;
    // Selects the first field, or none in an empty list.
    m_fieldSel->setCurrentRow(m_fieldSel->count() > 0 ? 0 : -1);
    // setCurrentRow() signals only a change of row. If it stays at -1, no signal comes, and this
    // call is what resets the editors.
    fieldSelected();
}

// Counterpart of showSettings(): a setting handled in one must be handled in the other, or saving
// would lose it.
ListOutputSettings TOutList::formSettings() const {
    S s;
    s.type = listType();
    s.title = m_title->text();
    s.eventTitle = m_eventTitle->isChecked();
    s.organizers = m_organizers->isChecked();
    s.dayLine = m_dayLine->isChecked();
    // A combo box without a selection reports -1, which is read as the first entry.
    s.outputBy = S::OutputBy(std::max(0, m_outputBy->currentIndex()));
    s.listName = m_listName->text();
    s.fonts = m_fonts;
    s.sortKeys = keysOf(m_sortSel);
    s.ignoreBlank = m_ignoreBlank->isChecked();
    for (int i = 0; i < m_fieldSel->count(); ++i)
        s.fields.append(fieldOf(m_fieldSel->item(i)));
    return s;
}

ListOutputSettings::Type TOutList::listType() const {
    // Keeps the cast within the enum: an index of -1 becomes type 0.
    return S::Type(std::clamp(m_type->currentIndex(), 0, S::TypeCount - 1));
}

// Goes through the combo box, so its handler loads the type's settings and groups. Setting the
// type already chosen emits no signal and reloads nothing.
void TOutList::setListType(ListOutputSettings::Type type) {
    m_type->setCurrentIndex(int(type));
}

// Rebuilds the groups for the current type with all of them ticked, so earlier ticks are lost. The
// shown keys are asked for anew at each call.
void TOutList::fillGroups() {
    m_loading = true;
    m_groups->clear();
    const QStringList shown = m_options.shownKeys ? m_options.shownKeys() : QStringList();
    for (const ListGroup &g :
         ListMaker(m_table, m_event, m_options.locale, listTexts()).groupsOf(listType(), shown)) {
        // Passing the list as parent also appends the item to it.
        auto *item = new QListWidgetItem(g.heading, m_groups);
        item->setData(Qt::UserRole, g.id);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    m_selectAll->setChecked(true);
    m_loading = false;
}

// Ids in list order, as fillGroups() stored them; empty when nothing is ticked.
QStringList TOutList::tickedIds() const {
    QStringList ids;
    for (int i = 0; i < m_groups->count(); ++i)
        if (m_groups->item(i)->checkState() == Qt::Checked)
            ids.append(m_groups->item(i)->data(Qt::UserRole).toString());
    return ids;
}

// Uses the current size, so it must follow any resize. For a parent centred at (500, 400) and a
// window of 265 by 480, the corner goes to (368, 160), as 265 / 2 is cut to 132. Without a parent
// the window stays put.
void TOutList::centreOverParent() {
    if (QWidget *p = parentWidget())
        move(p->geometry().center() - QPoint(width() / 2, height() / 2));
}

// Brings the window back to its narrow opening state, dropping unsaved edits and the last message.
void TOutList::prepare() {
    m_settingsPanel->setVisible(false);
    m_status->clear();
    m_lastError.clear();
    showSettings(S::load(*m_options.settings(), listType()));
    // Must follow showSettings(), which creates the chosen items anew with their names as
    // designed.
    nameChoices();
    fillGroups();
    // A minimum width left on the window would stop the resize below from narrowing it.
    setMinimumWidth(0);
    // The height only grows: 300 becomes 480, while 600 stays.
    resize(NarrowWidth, std::max(height(), 480));
    centreOverParent();
}

// exec() returns once the window is accepted or rejected; lastError() can be read after that.
void TOutList::PrintListClick() {
    prepare();
    exec();
}

// Opens the settings and does not toggle them; prepare() is what hides them again. The panel must
// be visible before sizeHint() is asked, since a layout leaves hidden widgets out. A hint of 680
// gives 710, one of 820 gives 820.
void TOutList::SettingsClick() {
    m_settingsPanel->setVisible(true);
    // As wide as the settings ask where the screen allows (the window is fitted at showing).
    resize(std::max(int(WideWidth), sizeHint().width()), height());
    centreOverParent();
}

void TOutList::SaveSettingsClick() {
    const std::unique_ptr<QSettings> settings = m_options.settings();
    formSettings().save(*settings);
    // Writes to permanent storage now, without waiting for QSettings to do it by itself.
    settings->sync();
    m_status->setText(text(QStringLiteral("Settings saved")));
}

// Returns true when the list went out without an error. Cancelling a dialog returns false before
// the end of the function, so m_lastError and the status line keep what they held.
bool TOutList::output(const ListOutputRequest &request) {
    QString error;
    if (m_output->currentIndex() == ToPrinter) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(request.settings.listName);
        if (!m_options.askPrinter(printer))
            return false;
        // A result of 0 from paint() counts as a failure to print.
        if (ListPainter(request.settings.fonts)
                .paint(printer, request.document(), request.printedAt) == 0)
            error = text(QStringLiteral("The list could not be printed"));
    } else {
        PathRequest ask;
        ask.mode = PathRequest::Mode::Save;
        ask.title = text(QStringLiteral("List output"));
        ask.filter = listFormatFilter(request.settings.type);
        ask.defaultSuffix = listFormats().constFirst().suffix;
        const QString path = m_options.askPath(ask);
        if (path.isEmpty())
            return false;
        // The format comes from the file name the user settled on, not from the filter picked in
        // the dialog.
        const std::optional<ListFormat> format = formatForPath(path);
        // A recognised format may still not serve this list type, as with .xml for a Shown list,
        // which the message leaves out. `!format` comes first because an empty optional must not
        // be dereferenced. The enum value is used as an index, so listFormats() must follow the
        // order of ListFormat.
        if (!format || !listFormats().at(qsizetype(*format)).serves(request.settings.type))
            error = text(QStringLiteral("Choose a file name ending in %1"))
                        .arg(request.settings.type == ListOutputSettings::Shown
                                 ? text(QStringLiteral(".pdf or .html"))
                                 : text(QStringLiteral(".pdf, .html or .xml")));
        else
            writeList(*format, path, request, error);
    }
    m_lastError = error;
    m_status->setText(text(error));
    return error.isEmpty();
}

// Gathers the form, the ticked groups and the keys shown at this moment into one request. The
// window closes after a success; otherwise it stays open with its settings intact for another try.
void TOutList::OKClick() {
    ListOutputRequest request{m_table,
                              m_event,
                              formSettings(),
                              tickedIds(),
                              m_options.shownKeys ? m_options.shownKeys() : QStringList(),
                              m_options.locale};
    request.texts = listTexts();
    if (output(request))
        accept();
}

// The designed text itself is the lookup key, so changing a literal in this window also changes
// the key it is looked up by.
QString TOutList::text(const QString &design) const {
    return m_options.captions ? m_options.captions->text(design) : design;
}

// Without captions a default ListTexts is used, so the window and the printed list both keep their
// designed texts.
ListTexts TOutList::listTexts() const {
    if (!m_options.captions)
        return {};
    return ListTexts::translated([this](const QString &design) { return text(design); },
                                 m_options.captions->fieldLists());
}

// Looks names up by the stored key and not by the text on show, so it can run again after each
// change of language. The lists must already exist, as they do once the constructor is done.
void TOutList::nameChoices() {
    const ListTexts texts = listTexts();
    for (QListWidget *list : {m_sortFull, m_sortSel, m_fieldFull, m_fieldSel})
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setText(texts.fields.nameOf(list->item(i)->data(KeyRole).toString()));
    // Stops at the shorter of the two lists, so types without a translated name keep the one they
    // have. Renaming an entry does not change the index, so the settings are not reloaded.
    for (int t = 0; t < m_type->count() && t < texts.typeNames.size(); ++t)
        m_type->setItemText(t, texts.typeNames.at(t));
}
