#include "translator.h"

#include "translationtable.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QToolButton>

#include <exception>
#include <typeinfo>

namespace {
// Qt counterparts of the translated control classes, compared exactly: a subclass (a clickable
// clock panel, a name tag) keeps its text.
bool translate(const TranslationTable &table, QWidget *w) {
    // The dynamic C++ type: a subclass without its own meta-object still counts as derived.
    const std::type_info &type = typeid(*w);
    auto replace = [&](const QString &caption, auto apply) {
        if (caption.isEmpty())
            return false;
        const QString text = table.lookup(caption);
        if (text.isEmpty())
            return false;
        apply(text);
        return true;
    };
    if (type == typeid(QLabel)) {
        auto *l = static_cast<QLabel *>(w);
        return replace(l->text(), [l](const QString &t) { l->setText(t); });
    }
    if (type == typeid(QCheckBox)) {
        auto *c = static_cast<QCheckBox *>(w);
        return replace(c->text(), [c](const QString &t) { c->setText(t); });
    }
    if (type == typeid(QGroupBox)) {
        auto *g = static_cast<QGroupBox *>(w);
        return replace(g->title(), [g](const QString &t) { g->setTitle(t); });
    }
    if (type == typeid(QToolButton)) {
        auto *b = static_cast<QToolButton *>(w);
        return replace(b->text(), [b](const QString &t) { b->setText(t); });
    }
    return false;
}
} // namespace

int translateWindows(const TranslationTable &table, const QList<QWidget *> &windows) {
    int replaced = 0;
    try {
        for (QWidget *window : windows) {
            if (!window)
                continue;
            const QList<QWidget *> controls = window->findChildren<QWidget *>();
            for (QWidget *control : controls)
                replaced += translate(table, control) ? 1 : 0;
        }
    } catch (const std::exception &) {
        // The rest of the pass is skipped, as when the file could not be read.
    }
    return replaced;
}
