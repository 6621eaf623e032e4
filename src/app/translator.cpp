#include "translator.h"

#include "translationtable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <exception>
#include <functional>
#include <typeinfo>

namespace {
// The object names from the window down to the control; unnamed parents are left out, an
// unnamed control is named by its class.
QString placeOf(const QWidget *control, const QWidget *window) {
    QStringList names;
    for (const QWidget *w = control; w; w = w->parentWidget()) {
        if (!w->objectName().isEmpty())
            names.prepend(w->objectName());
        else if (w == control)
            names.prepend(QString::fromLatin1(w->metaObject()->className()));
        if (w == window)
            break;
    }
    return names.join(u'/');
}

// One control's pass: looks each of its texts up and counts what it replaced.
class ControlPass {
public:
    ControlPass(const TranslationTable &table, QWidget *control, const QWidget *window,
                QList<UntranslatedCaption> *missing)
        : m_table(table)
        , m_control(control)
        , m_window(window)
        , m_missing(missing) {}

    int replaced() const { return m_replaced; }

    // `kind` names a text that is not the control's caption ("tooltip").
    void text(const QString &shown, const std::function<void(const QString &)> &apply,
              const char *kind = nullptr) {
        if (shown.isEmpty() || m_table.isTranslation(shown))
            return;
        const QString text = m_table.lookup(shown);
        if (text.isEmpty()) {
            if (m_missing) {
                QString where = placeOf(m_control, m_window);
                if (kind)
                    where += QStringLiteral(" [%1]").arg(QLatin1String(kind));
                m_missing->append({where, shown});
            }
            return;
        }
        apply(text);
        ++m_replaced;
    }

private:
    const TranslationTable &m_table;
    QWidget *m_control;
    const QWidget *m_window;
    QList<UntranslatedCaption> *m_missing;
    int m_replaced = 0;
};

// Qt counterparts of the translated control classes, compared exactly (the dynamic C++ type: a
// subclass without its own meta-object still counts as derived), or a class that asks for it.
template <typename T> T *exactly(QWidget *w) {
    if (typeid(*w) == typeid(T) ||
        (w->property("translatedCaption").toBool() && qobject_cast<T *>(w)))
        return static_cast<T *>(w);
    return nullptr;
}

void translateCaption(ControlPass &pass, QWidget *w) {
    if (auto *l = exactly<QLabel>(w))
        pass.text(l->text(), [l](const QString &t) { l->setText(t); });
    else if (auto *g = exactly<QGroupBox>(w))
        pass.text(g->title(), [g](const QString &t) { g->setTitle(t); });
    else if (auto *b = exactly<QCheckBox>(w))
        pass.text(b->text(), [b](const QString &t) { b->setText(t); });
    else if (auto *b = exactly<QRadioButton>(w))
        pass.text(b->text(), [b](const QString &t) { b->setText(t); });
    else if (auto *b = exactly<QPushButton>(w))
        pass.text(b->text(), [b](const QString &t) { b->setText(t); });
    else if (auto *b = exactly<QToolButton>(w))
        pass.text(b->text(), [b](const QString &t) { b->setText(t); });
}

void translateHeaders(ControlPass &pass, QWidget *w) {
    if (auto *table = qobject_cast<QTableWidget *>(w)) {
        for (int c = 0; c < table->columnCount(); ++c)
            if (QTableWidgetItem *item = table->horizontalHeaderItem(c))
                pass.text(
                    item->text(), [item](const QString &t) { item->setText(t); }, "header");
        for (int r = 0; r < table->rowCount(); ++r)
            if (QTableWidgetItem *item = table->verticalHeaderItem(r))
                pass.text(
                    item->text(), [item](const QString &t) { item->setText(t); }, "header");
    } else if (auto *tree = qobject_cast<QTreeWidget *>(w)) {
        QTreeWidgetItem *head = tree->headerItem();
        for (int c = 0; head && c < head->columnCount(); ++c)
            pass.text(
                head->text(c), [head, c](const QString &t) { head->setText(c, t); }, "header");
    }
}

void translateOtherTexts(ControlPass &pass, QWidget *w, const QWidget *window) {
    if (w == window)
        pass.text(
            w->windowTitle(), [w](const QString &t) { w->setWindowTitle(t); }, "title");
    pass.text(
        w->toolTip(), [w](const QString &t) { w->setToolTip(t); }, "tooltip");
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        pass.text(
            edit->placeholderText(), [edit](const QString &t) { edit->setPlaceholderText(t); },
            "placeholder");
    if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
        for (int i = 0; i < tabs->count(); ++i)
            pass.text(
                tabs->tabText(i), [tabs, i](const QString &t) { tabs->setTabText(i, t); }, "tab");
    }
    if (auto *combo = qobject_cast<QComboBox *>(w);
        combo && combo->property("fixedChoices").toBool()) {
        for (int i = 0; i < combo->count(); ++i)
            pass.text(
                combo->itemText(i), [combo, i](const QString &t) { combo->setItemText(i, t); },
                "choice");
    }
    if (auto *spin = qobject_cast<QSpinBox *>(w)) {
        // A unit after the number (" ms"): looked up without the space before it, kept.
        const QString suffix = spin->suffix().trimmed();
        const QString space = spin->suffix().left(spin->suffix().indexOf(suffix));
        pass.text(
            suffix, [spin, space](const QString &t) { spin->setSuffix(space + t); }, "suffix");
    }
    translateHeaders(pass, w);
}

// A panel whose texts are not words of the interface (the keys of a keyboard name what they
// type) sets the property "keepsItsTexts".
bool keepsItsTexts(const QWidget *control, const QWidget *window) {
    for (const QWidget *w = control; w && w != window; w = w->parentWidget())
        if (w->property("keepsItsTexts").toBool())
            return true;
    return false;
}

int translate(const TranslationTable &table, QWidget *w, const QWidget *window,
              QList<UntranslatedCaption> *missing) {
    ControlPass pass(table, w, window, missing);
    translateCaption(pass, w);
    translateOtherTexts(pass, w, window);
    return pass.replaced();
}
} // namespace

int translateWindows(const TranslationTable &table, const QList<QWidget *> &windows,
                     QList<UntranslatedCaption> *missing) {
    int replaced = 0;
    try {
        for (QWidget *window : windows) {
            if (!window)
                continue;
            replaced += translate(table, window, window, missing);
            const QList<QWidget *> controls = window->findChildren<QWidget *>();
            for (QWidget *control : controls)
                // A dialog made a child of this window is a window of its own, translated in
                // its own turn or not at all.
                if (control->window() == window && !keepsItsTexts(control, window))
                    replaced += translate(table, control, window, missing);
        }
    } catch (const std::exception &) {
        // The rest of the pass is skipped, as when the file could not be read.
    }
    return replaced;
}
