#pragma once

#include <QPushButton>
#include <QStringList>
#include <QToolButton>
#include <QWidget>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLabel;
class QVBoxLayout;

// One recent event on the start screen: the file's name large, its folder below. A class of
// its own: its texts are paths, which the translation pass must leave alone.
class RecentEventButton : public QPushButton {
    Q_OBJECT
public:
    RecentEventButton(const QString &path, QWidget *parent = nullptr);
    QString path() const { return m_path; }

private:
    QString m_path;
};

// What the terminal shows while no event is open: large "New event" and "Open event", the
// events opened recently, why the event pages are off, and how the interface looks (scale,
// daylight palette). It only reports what the user chose; the main window acts.
class StartScreen : public QWidget {
    Q_OBJECT
public:
    explicit StartScreen(QWidget *parent = nullptr);

    void setRecentEvents(const QStringList &paths);
    QList<RecentEventButton *> recentButtons() const;
    QToolButton *newButton() const { return m_new; }
    QToolButton *openButton() const { return m_open; }
    QComboBox *scaleBox() const { return m_scale; }
    QCheckBox *daylightBox() const { return m_daylight; }
    // Shows the stored look without reporting it as chosen.
    void showAppearance(int scalePercent, bool daylight);
    // The note under the scale: set once a new scale waits for the next start.
    void setScaleNote(const QString &text);
    // Side by side (landscape) or one above the other.
    void setSideBySide(bool on);

Q_SIGNALS:
    void newEventRequested();
    void openEventRequested();
    void recentEventChosen(const QString &path);
    void scaleChosen(int percent);
    void daylightChosen(bool on);

private:
    QWidget *buildCommands(QWidget *parent);
    QWidget *buildRecent(QWidget *parent);
    QWidget *buildAppearance(QWidget *parent);

    QBoxLayout *m_columns = nullptr;
    QToolButton *m_new = nullptr;
    QToolButton *m_open = nullptr;
    QVBoxLayout *m_recentList = nullptr;
    QLabel *m_noRecent = nullptr;
    QComboBox *m_scale = nullptr;
    QCheckBox *m_daylight = nullptr;
    QLabel *m_scaleNote = nullptr;
};
