/*
 * Reads and writes the user's settings through one QSettings object, which openUserSettings()
 * supplies and this class owns. Numbers and switches are kept as text and checked on reading, so a
 * missing or hand-edited value turns into a default instead of an error. Setters store what they
 * are given, and nearly all sync at once, so a value does not wait for the program's end to be
 * written.
 */
#include "storedsettings.h"

#include "usersettings.h"

#include <QFileInfo>
#include <QSettings>

#include <algorithm>

namespace {
// These names are what is stored: renaming one makes the values saved under it unreadable.
// DaylightName is a value of PaletteKey, not a key.
const QString PageKey = QStringLiteral("Page");
const QString FileNameKey = QStringLiteral("FileName");
const QString WatchKey = QStringLiteral("WatchDatabase");
const QString RecentKey = QStringLiteral("RecentFiles");
const QString ScaleKey = QStringLiteral("InterfaceScale");
const QString PaletteKey = QStringLiteral("Palette");
const QString GeometryKey = QStringLiteral("WindowGeometry");
const QString DaylightName = QStringLiteral("daylight");
} // namespace

StoredSettings::StoredSettings()
    : m_settings(openUserSettings()) {}

// Defined here, where QSettings is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
StoredSettings::~StoredSettings() = default;

// Blanks around the number are allowed: " 3 " gives 3, while "x" or a missing value gives 2. The
// range is not checked, so "99" comes back as 99.
int StoredSettings::page() const {
    bool ok = false;
    const int page = m_settings->value(PageKey).toString().trimmed().toInt(&ok, 10);
    return ok ? page : DefaultPage;
}

QString StoredSettings::fileName() const {
    return m_settings->value(FileNameKey).toString();
}

// A folder of that name counts as missing too. The stored value is left as it is.
QString StoredSettings::existingFileName() const {
    const QString path = fileName();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return {};
    return path;
}

void StoredSettings::setFileName(const QString &path) {
    m_settings->setValue(FileNameKey, path);
    m_settings->sync();
}

// Only the lower-case word "false" turns it off; a missing value, "0" or "False" leaves it on.
bool StoredSettings::watchDatabase() const {
    return m_settings->value(WatchKey).toString().trimmed() != QLatin1String("false");
}

void StoredSettings::setWatchDatabase(bool on) {
    m_settings->setValue(WatchKey, on ? QStringLiteral("true") : QStringLiteral("false"));
    m_settings->sync();
}

void StoredSettings::store(int page, const QString &fileName) {
    m_settings->setValue(PageKey, QString::number(page));
    m_settings->setValue(FileNameKey, fileName);
    m_settings->sync();
}

void StoredSettings::sync() {
    m_settings->sync();
}

// Filters the result, not the stored list, so a file on a drive that is unplugged now shows up
// again once the drive is back.
QStringList StoredSettings::recentFiles() const {
    QStringList files;
    for (const QString &path : m_settings->value(RecentKey).toStringList())
        if (!path.isEmpty() && QFileInfo(path).isFile())
            files.append(path);
    return files;
}

// Works on the stored list, not on recentFiles(), so files missing at the moment keep their places
// and count towards the limit. With 8 stored, a new path makes 9 and the oldest is dropped; a path
// already there only moves to the front. Paths are compared as exact text.
void StoredSettings::addRecentFile(const QString &path) {
    if (path.isEmpty())
        return;
    QStringList files = m_settings->value(RecentKey).toStringList();
    files.removeAll(path);
    files.prepend(path);
    while (files.size() > MaxRecentFiles)
        files.removeLast();
    m_settings->setValue(RecentKey, files);
    m_settings->sync();
}

// A number outside Scales, such as 110, gives 100, so showAppearance() can find the result among
// its entries.
int StoredSettings::scalePercent() const {
    bool ok = false;
    const int percent = m_settings->value(ScaleKey).toString().trimmed().toInt(&ok, 10);
    return ok && std::find(std::begin(Scales), std::end(Scales), percent) != std::end(Scales)
               ? percent
               : 100;
}

void StoredSettings::setScalePercent(int percent) {
    m_settings->setValue(ScaleKey, QString::number(percent));
    m_settings->sync();
}

// Anything but the exact word "daylight", a missing value included, means the light palette.
StoredSettings::Palette StoredSettings::palette() const {
    return m_settings->value(PaletteKey).toString() == DaylightName ? Palette::Daylight
                                                                    : Palette::Light;
}

void StoredSettings::setPalette(Palette palette) {
    m_settings->setValue(PaletteKey,
                         palette == Palette::Daylight ? DaylightName : QStringLiteral("light"));
    m_settings->sync();
}

QByteArray StoredSettings::windowGeometry() const {
    return m_settings->value(GeometryKey).toByteArray();
}

void StoredSettings::setWindowGeometry(const QByteArray &geometry) {
    m_settings->setValue(GeometryKey, geometry);
    m_settings->sync();
}

// Three significant digits are enough for hundredths, and 'g' drops trailing zeros: 125 gives
// "1.25", 150 "1.5", 200 "2". The decimal sign is a point in every locale.
QByteArray scaleFactorText(int percent) {
    if (percent == 100)
        return {};
    return QByteArray::number(percent / 100.0, 'g', 3);
}

namespace {
const QString KeyboardLayoutKey = QStringLiteral("KeyboardLayout");
} // namespace

// Three outcomes: an unknown or missing value is no choice at all, which the caller can tell from
// a chosen "en".
std::optional<bool> StoredSettings::keyboardCyrillic() const {
    const QString layout = m_settings->value(KeyboardLayoutKey).toString();
    if (layout == QLatin1String("ru"))
        return true;
    if (layout == QLatin1String("en"))
        return false;
    return std::nullopt;
}

// No sync() here: QSettings writes the value out later by itself, or with the next sync() of
// another setter.
void StoredSettings::setKeyboardCyrillic(bool cyrillic) {
    m_settings->setValue(KeyboardLayoutKey, cyrillic ? QStringLiteral("ru") : QStringLiteral("en"));
}
