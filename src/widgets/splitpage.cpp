/*
 * Splits a page by pinning one panel to a computed extent, its minimum and maximum being equal
 * along the layout direction, while the other panel has the stretch and takes the rest. A change
 * of direction and a resize both end in applySplit(), which works from the current size.
 */
#include "splitpage.h"

#include <QBoxLayout>
#include <QResizeEvent>

SplitPage::SplitPage(Rule rule, const QString &pageName, const QString &panelName,
                     const QString &otherName, QWidget *parent)
    : QWidget(parent)
    , m_rule(rule)
    , m_layout(new QBoxLayout(QBoxLayout::LeftToRight, this))
    , m_panel(new QWidget(this))
    , m_other(new QWidget(this)) {
    setObjectName(pageName);
    m_panel->setObjectName(panelName);
    m_other->setObjectName(otherName);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(Gap);
    // The order of insertion holds in both directions: the first panel is left or top, the second
    // right or bottom.
    if (panelFirst()) {
        m_layout->addWidget(m_panel);
        m_layout->addWidget(m_other, 1);
    } else {
        m_layout->addWidget(m_other, 1);
        m_layout->addWidget(m_panel);
    }
}

int SplitPage::panelExtent(Rule rule, QSize page, bool sideBySide) {
    const int w = page.width();
    const int h = page.height();
    switch (rule) {
    case Rule::StartKeypad:
        return sideBySide ? (w - Gap) / 2 : (h - Gap) / 2;
    case Rule::HardwareLeft:
        // Multiplies before dividing, so a width of 1006 gives 1000 * 2 / 5 = 400.
        return sideBySide ? (w - Gap) * 2 / 5 : (h - Gap) / 2;
    case Rule::CompetitorsRight:
        return sideBySide ? w / 2 : h / 2;
    case Rule::FinishLeft:
        return sideBySide ? w / 2 : h / 2;
    }
    return 0;
}

void SplitPage::setSideBySide(bool on) {
    m_sideBySide = on;
    applySplit();
}

void SplitPage::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    applySplit();
}

void SplitPage::applySplit() {
    m_layout->setDirection(m_sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // A page smaller than the gap gives a negative extent, for example (0 - 6) / 2 = -3.
    const int extent = qMax(0, panelExtent(m_rule, size(), m_sideBySide));
    if (m_sideBySide) {
        m_panel->setMinimumSize(extent, 0);
        // The free direction is opened again, or the limit of the previous orientation would stay.
        m_panel->setMaximumSize(extent, QWIDGETSIZE_MAX);
    } else {
        m_panel->setMinimumSize(0, extent);
        m_panel->setMaximumSize(QWIDGETSIZE_MAX, extent);
    }
    m_layout->activate();
}
