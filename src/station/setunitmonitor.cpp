#include "setunitmonitor.h"

#include <QLabel>

namespace {

QLabel *panel(const QString &name, QWidget *parent) {
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

void setTextColour(QLabel *label, QRgb colour) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, QColor::fromRgb(colour));
    label->setPalette(p);
}

// The size the window's height gives, or less where the text would not fit its panel.
void setLabelFont(QLabel *label, int pointSize, bool bold) {
    QFont f = label->font();
    f.setBold(bold);
    for (int size = qMax(1, pointSize); size >= 1; --size) {
        f.setPointSize(size);
        const QFontMetrics fm(f);
        const QRect room = label->contentsRect();
        if (size == 1 || (fm.horizontalAdvance(label->text()) <= room.width() &&
                          fm.tightBoundingRect(label->text()).height() <= room.height()))
            break;
    }
    label->setFont(f);
}

} // namespace

TSetUnitMonitor::TSetUnitMonitor(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("SetUnitMonitor"));
    // The operator keeps typing into the main window (the next control number) while it counts.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Closing the main window ends the terminal even while this one counts.
    setAttribute(Qt::WA_QuitOnClose, false);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor::fromRgb(Background));
    setPalette(p);

    m_unitName = panel(QStringLiteral("UnitName"), this);
    m_countDown = panel(QStringLiteral("CountDown"), this);
    m_unitTime = panel(QStringLiteral("UnitTime"), this);
    setTextColour(m_unitName, 0xFFFFFF);
    setTextColour(m_unitTime, 0xFFFFFF);
    setCountColour(Counting);
}

void TSetUnitMonitor::showSetUp(const QString &unitName, const QString &setTime, QSize mainWindow) {
    m_unitName->setText(unitName);
    m_countDown->setText(QStringLiteral("3"));
    setCountColour(Counting);
    m_unitTime->setText(setTime);
    setGeometry(0, 0, mainWindow.width(), mainWindow.height());
    placePanels();
    show();
    raise();
}

void TSetUnitMonitor::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    placePanels();
}

void TSetUnitMonitor::placePanels() {
    // The name takes the top quarter, the set time a strip at the bottom, the count the rest.
    const int w = width(), h = height();
    const int name = h / 4, time = h / 8;
    m_unitName->setGeometry(0, 0, w, name);
    m_countDown->setGeometry(0, name, w, h - name - time);
    m_unitTime->setGeometry(0, h - time, w, time);
    // A text made smaller to fit keeps off the window's edges.
    for (QLabel *panel : {m_unitName, m_countDown, m_unitTime})
        panel->setContentsMargins(w / 40, 0, w / 40, 0);
    fitTexts();
}

void TSetUnitMonitor::fitTexts() {
    const int h = height();
    setLabelFont(m_unitName, h / 12, true);
    setLabelFont(m_countDown, h / 2, true);
    setLabelFont(m_unitTime, h / 24, false);
}

QString TSetUnitMonitor::targetText() const {
    return m_unitTime->text();
}

void TSetUnitMonitor::showSeconds(int seconds) {
    m_countDown->setText(QString::number(seconds));
    setLabelFont(m_countDown, height() / 2, true);
}

void TSetUnitMonitor::showZeroReached() {
    setCountColour(Reached);
}

void TSetUnitMonitor::setCountColour(QRgb colour) {
    setTextColour(m_countDown, colour);
}
