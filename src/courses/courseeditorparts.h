#pragma once

// The controls the two course editors are built of: finger-sized boxes, captions that the
// translation reaches (plain labels), and flat picture buttons with a caption under the icon.

#include <QIcon>
#include <QString>

class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

namespace CourseEditorParts {
constexpr int ControlHeight = 44;
constexpr int IconSize = 32;

QLabel *caption(const QString &name, const QString &text, QWidget *parent);
// An edit box named `name`; `digitsOnly` lets only the digits 0 to 9 be typed.
QLineEdit *edit(const QString &name, QWidget *parent, bool digitsOnly = false);
// A flat picture button; an empty caption gives the picture alone, `hint` as its tooltip.
QToolButton *pictureButton(const QString &name, const QString &text, const QIcon &icon,
                           QWidget *parent, const QString &hint = QString());
void paintWhite(QWidget *window);
} // namespace CourseEditorParts
