#pragma once

#include <QWidget>

class QBoxLayout;

// A page of the main window made of two panels: one whose size follows the window layout
// rule and one that takes the rest. The window puts the panels side by side when it is wider
// than high and stacks them otherwise; the start, finish, hardware and competitor pages are
// split this way and later fill their panels.
class SplitPage : public QWidget {
    Q_OBJECT
public:
    // Which panel is sized, and how.
    enum class Rule {
        StartKeypad,      // StartKeyPanel: left (w - 6) / 2, or top (h - 6) / 2
        HardwareLeft,     // HardLeftPanel: left (w - 6) * 2 / 5, or top (h - 6) / 2
        CompetitorsRight, // CompRightPanel: right w / 2, or bottom h / 2
        FinishLeft,       // FinLeftPanel: left w / 2, or top h / 2
    };
    static constexpr int Gap = 6;

    SplitPage(Rule rule, const QString &pageName, const QString &panelName,
              const QString &otherName, QWidget *parent = nullptr);

    QWidget *panel() const { return m_panel; }
    QWidget *otherPanel() const { return m_other; }
    bool sideBySide() const { return m_sideBySide; }
    void setSideBySide(bool on);

    // The width (side by side) or height (stacked) of the sized panel on a page of this size.
    static int panelExtent(Rule rule, QSize page, bool sideBySide);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void applySplit();
    bool panelFirst() const { return m_rule != Rule::CompetitorsRight; }

    Rule m_rule;
    QBoxLayout *m_layout;
    QWidget *m_panel;
    QWidget *m_other;
    bool m_sideBySide = true;
};
