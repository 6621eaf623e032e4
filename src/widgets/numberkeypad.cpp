/*
 * Lays out twelve keys and types their captions into a target line edit. Each click goes through
 * press(), which either deletes or inserts at the box's cursor. Without a target the keys do
 * nothing.
 */
#include "numberkeypad.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString kBackspace = QStringLiteral("⌫");
}

NumberKeypad::NumberKeypad(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("NumberKeypad"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(4);
    // The order is the layout: index i goes to row i / 3 and column i % 3, so "0" at index 10
    // lands in row 3, column 1. Object names use this index, not the digit.
    const QStringList captions{QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"),
                               QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
                               QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                               QStringLiteral("."), QStringLiteral("0"), kBackspace};
    QFont large = font();
    large.setPointSizeF(large.pointSizeF() * 1.6);
    large.setBold(true);
    for (qsizetype i = 0; i < captions.size(); ++i) {
        auto *key = new QPushButton(captions.at(i), this);
        key->setObjectName(QStringLiteral("NumberKey") + QString::number(i));
        key->setFocusPolicy(Qt::NoFocus);
        key->setMinimumSize(KeySize + 8, KeySize);
        key->setFont(large);
        // Holding backspace keeps deleting; the other keys type once per press.
        key->setAutoRepeat(captions.at(i) == kBackspace);
        connect(key, &QPushButton::clicked, this, [this, c = captions.at(i)] { press(c); });
        grid->addWidget(key, int(i / 3), int(i % 3));
        m_keys.append(key);
    }
}

// Does not own the box. The guarded pointer becomes null when the box is destroyed, and null may
// also be passed to detach the keypad.
void NumberKeypad::setTarget(QLineEdit *box) {
    m_target = box;
}

QPushButton *NumberKeypad::key(const QString &caption) const {
    for (QPushButton *k : m_keys)
        if (k->text() == caption)
            return k;
    return nullptr;
}

void NumberKeypad::press(const QString &caption) {
    if (!m_target)
        return;
    if (caption == kBackspace)
        m_target->backspace();
    else
        m_target->insert(caption);
}
