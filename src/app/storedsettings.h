#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QSettings;

// The values the terminal keeps for the user between runs: the last page ("Page", decimal
// text), the last database file ("FileName", full path, possibly empty), whether it follows
// the other terminals' changes by itself ("WatchDatabase", on unless "false"), the recently
// opened databases, how the interface looks (scale and palette) and the main window's
// geometry. On Windows they live under HKEY_CURRENT_USER\Software\Orvanta, elsewhere in the
// user's "Orvanta" settings.
class StoredSettings {
public:
    static constexpr int DefaultPage = 2; // the hardware page
    static constexpr int MaxRecentFiles = 8;
    // Interface scales offered, in per cent; 100 is the screen's own.
    static constexpr int Scales[] = {100, 125, 150, 175, 200};
    enum class Palette { Light, Daylight };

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
    // The on-screen keyboards' layout the user chose last ("KeyboardLayout": "ru" or "en");
    // none before the first choice.
    std::optional<bool> keyboardCyrillic() const;
    void setKeyboardCyrillic(bool cyrillic);
    // The shutdown write: both values at once.
    void store(int page, const QString &fileName);
    void sync();

    // The databases opened or created last, newest first, those that no longer exist left out.
    QStringList recentFiles() const;
    // Puts `path` first among the recent files (once), keeping at most MaxRecentFiles.
    void addRecentFile(const QString &path);

    // The interface scale in per cent: one of Scales, 100 when missing or another value.
    int scalePercent() const;
    void setScalePercent(int percent);
    Palette palette() const;
    void setPalette(Palette palette);
    // The main window's saveGeometry(): size, position, screen and maximised state.
    QByteArray windowGeometry() const;
    void setWindowGeometry(const QByteArray &geometry);

private:
    std::unique_ptr<QSettings> m_settings;
};

// The environment value of QT_SCALE_FACTOR for a stored scale ("1.25"); empty for 100 %.
QByteArray scaleFactorText(int percent);
