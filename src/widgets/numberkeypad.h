#pragma once

#include <QPointer>
#include <QWidget>

class QLineEdit;
class QPushButton;

// Digits for a number box on a touch screen: 7 8 9 / 4 5 6 / 1 2 3 / . 0 ⌫, keys a thumb wide
// (KeySize), none of them taking the focus from the box they type into.
class NumberKeypad : public QWidget {
    Q_OBJECT
public:
    static constexpr int KeySize = 56;

    explicit NumberKeypad(QWidget *parent = nullptr);

    void setTarget(QLineEdit *box);
    // The key of "0" to "9", "." or "⌫"; null for any other.
    QPushButton *key(const QString &caption) const;

private:
    void press(const QString &caption);

    QPointer<QLineEdit> m_target;
    QList<QPushButton *> m_keys;
};
