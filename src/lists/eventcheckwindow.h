#pragma once

#include "eventcheck.h"

#include <QDialog>

#include <functional>

class Captions;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// The event check's window: the counts per kind at the top, then one touch-sized line per
// finding, and below a finding that can be mended in one step a line that offers the mend. A
// touch on a finding shows its competitors in the list and closes the window; a touch on a
// mend asks first and then has it done. The window changes nothing itself.
class TEventCheck : public QDialog {
    Q_OBJECT
public:
    explicit TEventCheck(const Captions &captions, QWidget *parent = nullptr);

    struct Hooks {
        // Shows these competitors in the list.
        std::function<void(const QStringList &keys)> show;
        // Does the rename (the user said yes) and gives the findings of the check run again.
        std::function<QList<EventCheck::Finding>(const EventCheck::Rename &)> rename;
        // The question before a rename; default: a question box over the window.
        std::function<bool(const QString &question)> confirm;
    };
    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }

    void setFindings(const QList<EventCheck::Finding> &findings);
    const QList<EventCheck::Finding> &findings() const { return m_findings; }

    QLabel *countsLabel() const { return m_counts; }
    QListWidget *list() const { return m_list; }
    // The line of finding `index`, or of its mend.
    QListWidgetItem *findingItem(int index) const;
    QListWidgetItem *mendItem(int index) const;

private:
    void itemTouched(QListWidgetItem *item);
    bool confirm(const QString &question);
    QString renameQuestion(const EventCheck::Rename &rename, int competitors) const;

    const Captions &m_captions;
    Hooks m_hooks;
    QList<EventCheck::Finding> m_findings;
    QLabel *m_counts = nullptr;
    QListWidget *m_list = nullptr;
    QPushButton *m_close = nullptr;
};
