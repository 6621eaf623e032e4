#pragma once

#include <QSettings>

#include <memory>

// The user's settings of the terminal: on Windows under HKEY_CURRENT_USER\Software\Orvanta,
// elsewhere the user's "Orvanta" settings file. The terminal and orvanta-cli read the same ones.
inline std::unique_ptr<QSettings> openUserSettings() {
#if defined(Q_OS_WIN)
    return std::make_unique<QSettings>(QStringLiteral("HKEY_CURRENT_USER\\Software\\Orvanta"),
                                       QSettings::NativeFormat);
#else
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("Orvanta"));
#endif
}
