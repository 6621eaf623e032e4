/*
 * Lets the user browse folders and name a path, then checks the answer by the request's mode
 * before closing. Navigation goes through setFolder, which stores the folder and has fill rebuild
 * the list; tapping a file only copies its name into the name box. OK, Enter in the name box and
 * activating a file all end in accept, which takes the path from typedPath and either moves into a
 * folder, stays open or stores m_chosen and closes. The TouchWindows object is held by reference
 * and must outlive the dialog.
 */
#include "touchpathdialog.h"

#include "touchwindows.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>

namespace {
// Marks each row as folder or file when fill creates it, so a tap need not ask the file system
// again.
constexpr int IsFolderRole = Qt::UserRole + 1;
} // namespace

// Splits the filter at ";;" and takes the patterns from the last parentheses of each entry.
// "Database (*.riridur);;All files (*)" gives the pattern "*.riridur" with suffix "riridur", then
// "*" with no suffix. An entry without parentheses is itself read as patterns. The result is never
// empty, which lets callers index it without a check.
QList<PathFilter> parsePathFilters(const QString &filter) {
    QList<PathFilter> filters;
    static const QRegularExpression patternsPart(QStringLiteral("\\(([^)]*)\\)\\s*$"));
    for (const QString &entry : filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts)) {
        PathFilter f;
        f.caption = entry.trimmed();
        const QRegularExpressionMatch m = patternsPart.match(f.caption);
        f.patterns = (m.hasMatch() ? m.captured(1) : f.caption).split(u' ', Qt::SkipEmptyParts);
        for (const QString &pattern : std::as_const(f.patterns)) {
            // The first pattern of the form "*." with no further star supplies the suffix:
            // "*.tar.gz" gives "tar.gz", while "*.*" gives none.
            if (pattern.startsWith(QLatin1String("*.")) && pattern.indexOf(u'*', 1) < 0) {
                f.suffix = pattern.mid(2);
                break;
            }
        }
        filters.append(f);
    }
    if (filters.isEmpty())
        filters.append({QString(), {QStringLiteral("*")}, QString()});
    return filters;
}

QString pathWithSuffix(const QString &folder, const QString &name, const QString &suffix) {
    const QString path = QDir(folder).filePath(name);
    // Any suffix already typed wins, even one unlike the chosen type: with "csv", "run" becomes
    // "run.csv" but "run.v2" stays as it is.
    if (suffix.isEmpty() || !QFileInfo(name).suffix().isEmpty())
        return path;
    return path + u'.' + suffix;
}

TouchPathDialog::TouchPathDialog(const PathRequest &request, TouchWindows &touch, QWidget *parent)
    : QDialog(parent)
    , m_request(request)
    , m_touch(touch)
    , m_filters(parsePathFilters(request.filter)) {
    setObjectName(QStringLiteral("TouchPathDialog"));
    setWindowTitle(m_touch.text(request.title));
    const auto bigButton = [this](const char *name, const char *caption) {
        auto *b = new QPushButton(m_touch.text(QString::fromLatin1(caption)), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setMinimumSize(110, RowHeight);
        // Without this, a push button in a dialog can become the default while focused, and Enter
        // would press Up or Home instead of OK.
        b->setAutoDefault(false);
        return b;
    };

    QPushButton *up = bigButton("UpButton", "Up");
    up->setIcon(style()->standardIcon(QStyle::SP_FileDialogToParent));
    QPushButton *home = bigButton("HomeButton", "Home");
    home->setIcon(style()->standardIcon(QStyle::SP_DirHomeIcon));
    m_where = new QLineEdit(this);
    m_where->setObjectName(QStringLiteral("FolderPath"));
    m_where->setReadOnly(true);
    m_where->setFocusPolicy(Qt::NoFocus);
    auto *top = new QHBoxLayout;
    top->addWidget(up);
    top->addWidget(home);
    top->addWidget(m_where, 1);

    m_entries = new QListWidget(this);
    m_entries->setObjectName(QStringLiteral("FolderEntries"));
    m_entries->setUniformItemSizes(true);
    m_entries->setIconSize(QSize(28, 28));
    // A tap on a row must leave the focus in the name box, where the on-screen keyboard types.
    m_entries->setFocusPolicy(Qt::NoFocus);
    QFont rows = m_entries->font();
    rows.setPointSizeF(rows.pointSizeF() * 1.2);
    m_entries->setFont(rows);

    m_type = new QComboBox(this);
    m_type->setObjectName(QStringLiteral("FileType"));
    for (const PathFilter &f : std::as_const(m_filters))
        m_type->addItem(m_touch.text(f.caption));
    m_type->setVisible(m_filters.size() > 1);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("FileName"));
    auto *nameLabel = new QLabel(m_touch.text(QStringLiteral("File name")), this);
    nameLabel->setBuddy(m_name);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(m_name, 1);
    nameRow->addWidget(m_type);

    QPushButton *ok = bigButton("OkButton", "OK");
    ok->setDefault(true);
    QPushButton *cancel = bigButton("CancelButton", "Cancel");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_entries, 1);
    layout->addLayout(nameRow);
    layout->addLayout(buttons);

    connect(up, &QPushButton::clicked, this, [this] {
        QDir dir(m_folder);
        // cdUp fails at the root, and the dialog then stays where it is.
        if (dir.cdUp())
            setFolder(dir.absolutePath());
    });
    connect(home, &QPushButton::clicked, this, [this] { setFolder(QDir::homePath()); });
    connect(m_entries, &QListWidget::itemClicked, this, &TouchPathDialog::entryTapped);
    connect(m_entries, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        if (!item->data(IsFolderRole).toBool())
            accept();
    });
    // Connected after the types were added, because the first addItem already changes the current
    // index and would fill the list before a folder is set.
    connect(m_type, &QComboBox::currentIndexChanged, this, [this] { fill(); });
    connect(ok, &QPushButton::clicked, this, &TouchPathDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &TouchPathDialog::reject);
    connect(m_name, &QLineEdit::returnPressed, this, &TouchPathDialog::accept);

    const QString start = request.folder.isEmpty() ? QDir::currentPath() : request.folder;
    // A start path that is not a folder falls back to the one containing it: a file "/data/run.db"
    // opens "/data".
    setFolder(QFileInfo(start).isDir() ? start : QFileInfo(start).absolutePath());
    resize(760, 560);
    // adopt does nothing for a window without a layout and looks for the button row as the last
    // item of a vertical one, so it has to follow the layout code above.
    m_touch.adopt(this);
    m_name->setFocus();
}

void TouchPathDialog::setReplaceQuestion(std::function<bool(const QString &)> ask) {
    m_askReplace = std::move(ask);
}

void TouchPathDialog::setFolder(const QString &folder) {
    // Made absolute so that later joins and cdUp do not depend on the process's working directory.
    m_folder = QDir(folder).absolutePath();
    m_where->setText(QDir::toNativeSeparators(m_folder));
    fill();
}

void TouchPathDialog::fill() {
    m_entries->clear();
    const QDir dir(m_folder);
    const QSize row(0, RowHeight);
    const auto add = [&](const QFileInfo &info, QStyle::StandardPixmap icon, bool folder) {
        auto *item = new QListWidgetItem(style()->standardIcon(icon), info.fileName(), m_entries);
        item->setData(IsFolderRole, folder);
        item->setSizeHint(row);
    };
    const QDir::SortFlags order = QDir::Name | QDir::IgnoreCase | QDir::LocaleAware;
    for (const QFileInfo &info : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, order))
        add(info, QStyle::SP_DirIcon, true);
    // Folder mode ends here, so files are not listed at all.
    if (m_request.mode == PathRequest::Mode::Folder)
        return;
    const int type = qMax(0, m_type->currentIndex());
    for (const QFileInfo &info : dir.entryInfoList(m_filters.at(type).patterns, QDir::Files, order))
        add(info, QStyle::SP_FileIcon, false);
}

void TouchPathDialog::entryTapped(QListWidgetItem *item) {
    // The new path is built from the item's text before setFolder runs, since fill clears the list
    // and deletes this item.
    if (item->data(IsFolderRole).toBool())
        setFolder(QDir(m_folder).filePath(item->text()));
    else
        m_name->setText(item->text());
}

// Returns an empty string when a file mode has no name typed, which accept treats as no answer
// yet. Only a save completes the suffix, first from the chosen type, then from the request's
// default; an open looks for the name exactly as typed.
QString TouchPathDialog::typedPath() const {
    const QString name = m_name->text().trimmed();
    if (m_request.mode == PathRequest::Mode::Folder)
        return name.isEmpty() ? m_folder : QDir(m_folder).filePath(name);
    if (name.isEmpty())
        return {};
    if (m_request.mode == PathRequest::Mode::OpenExisting)
        return QDir(m_folder).filePath(name);
    QString suffix = m_filters.at(qMax(0, m_type->currentIndex())).suffix;
    if (suffix.isEmpty())
        suffix = m_request.defaultSuffix;
    return pathWithSuffix(m_folder, name, suffix);
}

void TouchPathDialog::accept() {
    const QString path = typedPath();
    if (path.isEmpty())
        return;
    const QFileInfo info(path);
    if (m_request.mode == PathRequest::Mode::Folder) {
        // The folder shown, or the one named in the box.
        if (!info.isDir())
            return;
        m_chosen = info.absoluteFilePath();
        QDialog::accept();
        return;
    }
    // Naming a folder in a file mode browses into it instead of answering: when opening, ".." goes
    // one level up. The name is cleared so that the next OK does not apply it inside the new
    // folder.
    if (info.isDir()) {
        setFolder(path);
        m_name->clear();
        return;
    }
    if (m_request.mode == PathRequest::Mode::OpenExisting && !info.isFile())
        return;
    // Asked last, once the path is otherwise acceptable. A refusal keeps the dialog open and
    // m_chosen unset, so another name can be tried.
    if (m_request.mode == PathRequest::Mode::Save && info.exists() && m_request.confirmOverwrite) {
        const bool replace =
            m_askReplace ? m_askReplace(path)
                         : QMessageBox::question(this, windowTitle(),
                                                 m_touch
                                                     .text(QStringLiteral("%1 already exists. "
                                                                          "Replace it?"))
                                                     .arg(info.fileName())) == QMessageBox::Yes;
        if (!replace)
            return;
    }
    // Stored only just before closing, so chosenPath stays empty after a cancel.
    m_chosen = info.absoluteFilePath();
    QDialog::accept();
}
