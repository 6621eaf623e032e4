/*
 * Asks which class to output, with or without splits, and whether to print or save, and hands the
 * answer back as a plain value. ask() runs the dialog modally and reads choice() only when it was
 * accepted. The Print and Save buttons differ just in the action they record before accepting;
 * nothing is printed or written here.
 */
#include "resultsoutputdialog.h"

#include "touchwindows.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// Without a TouchWindows the English text itself is shown. It is decoded as UTF-8 because a
// caption such as "Save to file…" holds a non-ASCII character.
QString shown(TouchWindows *touch, const char *design) {
    const QString text = QString::fromUtf8(design);
    return touch ? touch->text(text) : text;
}

} // namespace

ResultsOutputDialog::ResultsOutputDialog(TouchWindows *touch, const QStringList &classes,
                                         QWidget *parent)
    : QDialog(parent)
    , m_touch(touch) {
    setObjectName(QStringLiteral("ResultsOutputDialog"));
    setWindowTitle(shown(touch, "Results by class"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    m_class = new QComboBox(this);
    m_class->setObjectName(QStringLiteral("ResultsClass"));
    m_class->setMinimumHeight(ButtonHeight);
    m_class->setItemDelegate(new FingertipRows(m_class));
    // Its items are the classes' own names besides the one translated here.
    m_class->setProperty("keepsItsTexts", true);
    // The empty data string stands for every class and, as the first item, is preselected.
    // choice() reads the data and not the shown text, so translating the caption changes nothing.
    m_class->addItem(shown(touch, "All classes"), QString());
    for (const QString &cls : classes)
        m_class->addItem(cls, cls);
    form->addRow(new QLabel(shown(touch, "Class"), this), m_class);
    layout->addLayout(form);
    m_splits = new QCheckBox(shown(touch, "With splits"), this);
    m_splits->setObjectName(QStringLiteral("ResultsSplits"));
    m_splits->setMinimumHeight(ButtonHeight);
    layout->addWidget(m_splits);
    layout->addStretch(1);

    auto *buttons = new QHBoxLayout;
    m_print = button("Print", "ResultsPrint");
    m_save = button("Save to file…", "ResultsSave");
    QPushButton *close = button("Close", "ResultsClose");
    buttons->addWidget(m_print);
    buttons->addWidget(m_save);
    buttons->addStretch(1);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    // The action is recorded before accept(), because ask() reads it once exec() has returned.
    connect(m_print, &QPushButton::clicked, this, [this] {
        m_action = Action::Print;
        accept();
    });
    connect(m_save, &QPushButton::clicked, this, [this] {
        m_action = Action::Save;
        accept();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    if (touch)
        touch->adopt(this, TouchWindows::Keyboard::None);
}

QPushButton *ResultsOutputDialog::button(const char *caption, const char *name) {
    auto *b = new QPushButton(shown(m_touch, caption), this);
    b->setObjectName(QLatin1String(name));
    b->setMinimumHeight(ButtonHeight);
    b->setMinimumWidth(110);
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter in another
    // control could then press one unasked.
    b->setAutoDefault(false);
    return b;
}

ResultsOutputDialog::Choice ResultsOutputDialog::choice() const {
    return {m_action, m_class->currentData().toString(), m_splits->isChecked()};
}

ResultsOutputDialog::Choice ResultsOutputDialog::ask(QWidget *parent, TouchWindows *touch,
                                                     const QStringList &classes) {
    ResultsOutputDialog dialog(touch, classes, parent);
    // A rejected dialog yields a default Choice, so a class or tick set before closing is dropped.
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.choice();
}
