#pragma once

// Target: orvanta_lists_ui (src/lists/ui.cmake).

#include "listoutput.h"
#include "listwriter.h"
#include "pathdialog.h"

#include <QDialog>
#include <QFont>

#include <functional>
#include <memory>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPrinter;
class QPushButton;
class Captions;
class QSettings;
class QToolButton;
class QWidget;
class TCompetitorTable;
struct TEventSettings;

// The list output window (`TOutList`): which list, which of its groups, and how it is laid out.
// It opens narrow, with the list type, the groups and the buttons; Settings widens it to the
// title, sort and field settings. OK prints the list or saves it as a file, Cancel closes it,
// SaveSettings keeps the settings of the chosen list type for the next opening.
class TOutList : public QDialog {
    Q_OBJECT
public:
    static constexpr int NarrowWidth = 265;
    static constexpr int WideWidth = 710;

    // Where the output goes: the print dialog, or a file whose type the save dialog chooses.
    enum Output { ToPrinter = 0, ToFile = 1 };

    struct Options {
        PathDialog askPath;                         // the save dialog
        std::function<bool(QPrinter &)> askPrinter; // the print dialog; false: cancelled
        std::function<std::optional<QFont>(const QFont &)> askFont; // empty: cancelled
        std::function<QStringList()> shownKeys;                     // the competitors page's list
        std::function<std::unique_ptr<QSettings>()> settings;       // where SaveSettings writes
        QLocale locale;
        // The window's own texts and the printed list's in the interface's language (none:
        // as designed).
        const Captions *captions = nullptr;
    };

    TOutList(const TCompetitorTable &table, const TEventSettings &event, Options options,
             QWidget *parent = nullptr);
    ~TOutList() override;

    // The competitors page's button: the narrow window, centred over its parent, shown modally.
    void PrintListClick();
    // Prepares the window as PrintListClick does without showing it.
    void prepare();

    ListOutputSettings::Type listType() const;
    void setListType(ListOutputSettings::Type type);
    // The settings as the form shows them.
    ListOutputSettings formSettings() const;
    QStringList tickedIds() const;
    // What the last OK did: empty after a success, else the problem (shown in the window).
    QString lastError() const { return m_lastError; }

public Q_SLOTS:
    void SettingsClick();
    void OKClick();
    void SaveSettingsClick();

private:
    void buildLeftStrip(QWidget *strip);
    QWidget *buildSettings();
    QWidget *buildTitleGroup();
    QWidget *buildSortGroup();
    QWidget *buildFieldsGroup();
    void showSettings(const ListOutputSettings &settings);
    void fillGroups();
    void centreOverParent();
    void chooseFont(ListOutputSettings::Font which);
    void fieldSelected();
    void storeFieldLayout();
    bool output(const ListOutputRequest &request);
    QString text(const QString &design) const;
    ListTexts listTexts() const;
    // The field lists' items and the list types named in the interface's language.
    void nameChoices();

    const TCompetitorTable &m_table;
    const TEventSettings &m_event;
    Options m_options;
    QStringList m_fonts;
    QList<ListOutputSettings::Field> m_fields; // the chosen fields with their layout
    bool m_loading = false;
    QString m_lastError;

    QComboBox *m_type;
    QListWidget *m_groups;
    QCheckBox *m_selectAll;
    QComboBox *m_output;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    QPushButton *m_settingsButton;
    QLabel *m_status;
    QWidget *m_settingsPanel = nullptr;

    QLineEdit *m_title = nullptr;
    QCheckBox *m_eventTitle = nullptr;
    QCheckBox *m_organizers = nullptr;
    QCheckBox *m_dayLine = nullptr;
    QComboBox *m_outputBy = nullptr;
    QLineEdit *m_listName = nullptr;
    QListWidget *m_sortFull = nullptr;
    QListWidget *m_sortSel = nullptr;
    QCheckBox *m_ignoreBlank = nullptr;
    QListWidget *m_fieldFull = nullptr;
    QListWidget *m_fieldSel = nullptr;
    QLineEdit *m_width = nullptr;
    QButtonGroup *m_separator = nullptr;
    QButtonGroup *m_align = nullptr;
    QButtonGroup *m_style = nullptr;
    QToolButton *m_saveSettings = nullptr;
};
