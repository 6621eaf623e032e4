/*
 * Asks for the first number and the step of a bulk numbering in a modal dialog built entirely in
 * the constructor. The window title carries the result: ask() puts the question title back, runs
 * the dialog and compares the title afterwards, while OKClick() changes it before closing. The two
 * texts are read once ask() has returned true; they come back as typed, not as numbers.
 */
#include "setnumberswindow.h"

#include "numberedit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>

const QString TCSetNumb::AskTitle = QStringLiteral("Set numbers");
const QString TCSetNumb::OkTitle = QStringLiteral("OK");

TCSetNumb::TCSetNumb(QWidget *parent)
    : QDialog(parent)
    , m_firstNum(new NumberEdit(QStringLiteral("101"), this))
    , m_numInc(new NumberEdit(QStringLiteral("1"), this))
    , m_ok(new QPushButton(QStringLiteral("OK"), this))
    , m_cancel(new QPushButton(QStringLiteral("Cancel"), this)) {
    setObjectName(QStringLiteral("CSetNumb"));
    setWindowTitle(AskTitle);
    setModal(true);
    const auto digits = [](NumberEdit *box, const char *name) {
        box->setObjectName(QLatin1String(name));
        // The pattern lets in digits only but also an empty box, and sets no upper length, so a
        // caller that converts the text must handle "" and values too large for an int.
        box->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
        box->setMinimumWidth(120);
    };
    digits(m_firstNum, "FirstNum");
    digits(m_numInc, "NumInc");
    m_ok->setObjectName(QStringLiteral("OK"));
    m_ok->setDefault(true);
    m_cancel->setObjectName(QStringLiteral("Cancel"));
    for (QPushButton *b : {m_ok, m_cancel})
        b->setMinimumSize(100, 40);

    auto *grid = new QGridLayout;
    const auto row = [&](int r, const QString &caption, NumberEdit *box) {
        auto *label = new QLabel(caption, this);
        label->setBuddy(box);
        grid->addWidget(label, r, 0);
        grid->addWidget(box, r, 1);
    };
    row(0, QStringLiteral("First number"), m_firstNum);
    row(1, QStringLiteral("Increment step"), m_numInc);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, &TCSetNumb::OKClick);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TCSetNumb::ask() {
    // The title as made and translated; OKClick overwrites it with the result.
    if (m_askTitleShown.isEmpty())
        m_askTitleShown = windowTitle();
    // Restored on each call, because after an earlier OK the title still reads OkTitle and a later
    // Cancel would then count as OK.
    setWindowTitle(m_askTitleShown);
    m_firstNum->setFocus();
    exec();
    return windowTitle() == OkTitle;
}

QString TCSetNumb::firstNumber() const {
    return m_firstNum->text();
}

QString TCSetNumb::step() const {
    return m_numInc->text();
}

void TCSetNumb::OKClick() {
    setWindowTitle(OkTitle);
    accept();
}
