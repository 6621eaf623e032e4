/*
 * Builds the labels, edit boxes and buttons that the course windows lay out, and whitens a
 * window's background. Each builder gives its widget to `parent`, which then deletes it, and sets
 * an object name by which findChild can reach it.
 */
#include "courseeditorparts.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QToolButton>

namespace CourseEditorParts {

QLabel *caption(const QString &name, const QString &text, QWidget *parent) {
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

QLineEdit *edit(const QString &name, QWidget *parent, bool digitsOnly) {
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMinimumHeight(ControlHeight);
    // The pattern accepts an empty box too, and it limits typing only: setText goes past a
    // validator.
    if (digitsOnly)
        e->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    return e;
}

QToolButton *pictureButton(const QString &name, const QString &text, const QIcon &icon,
                           QWidget *parent, const QString &hint) {
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(icon);
    b->setIconSize(QSize(IconSize, IconSize));
    b->setAutoRaise(true);
    b->setText(text);
    b->setToolTip(hint.isEmpty() ? text : hint);
    b->setToolButtonStyle(text.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
    // Without a caption the button is at least 52 by 52 (44 + 8), with one at least 88 by 60.
    b->setMinimumSize(text.isEmpty() ? QSize(ControlHeight + 8, ControlHeight + 8)
                                     : QSize(88, ControlHeight + 16));
    return b;
}

void paintWhite(QWidget *window) {
    window->setAutoFillBackground(true);
    QPalette white = window->palette();
    white.setColor(QPalette::Window, Qt::white);
    window->setPalette(white);
}

} // namespace CourseEditorParts
