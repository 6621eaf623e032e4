#pragma once

#include <QString>

#include <memory>

class QSettings;

// The values the terminal keeps for the user between runs: the last page ("Page", decimal
// text), the last database file ("FileName", full path, possibly empty) and whether it follows
// the other terminals' changes by itself ("WatchDatabase", on unless "false"). On Windows they
// live under HKEY_CURRENT_USER\Software\Orvanta, elsewhere in the user's "Orvanta" settings.
class StoredSettings {
public:
    static constexpr int DefaultPage = 2; // the hardware page

    StoredSettings();
    ~StoredSettings();

    // "Page" as a decimal integer; DefaultPage when missing or not a number.
    int page() const;
    // "FileName" when it names an existing file, otherwise empty.
    QString existingFileName() const;
    QString fileName() const;

    void setFileName(const QString &path);
    bool watchDatabase() const;
    void setWatchDatabase(bool on);
    // The shutdown write: both values at once.
    void store(int page, const QString &fileName);
    void sync();

private:
    std::unique_ptr<QSettings> m_settings;
};
