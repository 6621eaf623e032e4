#include "translator.h"

#include "translationtable.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QToolButton>

#include <exception>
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

// Qt counterparts of the translated control classes, compared exactly: a subclass (a clickable
// clock panel, a name tag) keeps its text. Returns whether the caption was replaced; a
// caption that found no line goes to `missing`.
bool translate(const TranslationTable &table, QWidget *w, const QWidget *window,
               QList<UntranslatedCaption> *missing) {
    // The dynamic C++ type: a subclass without its own meta-object still counts as derived.
    const std::type_info &type = typeid(*w);
    auto replace = [&](const QString &caption, auto apply) {
        if (caption.isEmpty())
            return false;
        const QString text = table.lookup(caption);
        if (text.isEmpty()) {
            if (missing)
                missing->append({placeOf(w, window), caption});
            return false;
        }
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

int translateWindows(const TranslationTable &table, const QList<QWidget *> &windows,
                     QList<UntranslatedCaption> *missing) {
    int replaced = 0;
    try {
        for (QWidget *window : windows) {
            if (!window)
                continue;
            const QList<QWidget *> controls = window->findChildren<QWidget *>();
            for (QWidget *control : controls)
                // A dialog made a child of this window is a window of its own, translated in
                // its own turn or not at all.
                if (control->window() == window)
                    replaced += translate(table, control, window, missing) ? 1 : 0;
        }
    } catch (const std::exception &) {
        // The rest of the pass is skipped, as when the file could not be read.
    }
    return replaced;
}
