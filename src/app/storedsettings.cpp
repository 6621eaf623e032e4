#include "storedsettings.h"

#include "usersettings.h"

#include <QFileInfo>
#include <QSettings>

namespace {
const QString PageKey = QStringLiteral("Page");
const QString FileNameKey = QStringLiteral("FileName");
const QString WatchKey = QStringLiteral("WatchDatabase");
} // namespace

StoredSettings::StoredSettings()
    : m_settings(openUserSettings()) {}

StoredSettings::~StoredSettings() = default;

int StoredSettings::page() const {
    bool ok = false;
    const int page = m_settings->value(PageKey).toString().trimmed().toInt(&ok, 10);
    return ok ? page : DefaultPage;
}

QString StoredSettings::fileName() const {
    return m_settings->value(FileNameKey).toString();
}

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
