#pragma once

#include <QFocusEvent>
#include <QLineEdit>

// A number box that selects its whole text when it gets the focus, also by a click, so that
// the next number typed replaces it.
class NumberEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent *event) override {
        QLineEdit::focusInEvent(event);
        selectAll();
        m_selectOnRelease = event->reason() == Qt::MouseFocusReason;
    }
    void mouseReleaseEvent(QMouseEvent *event) override {
        QLineEdit::mouseReleaseEvent(event);
        if (m_selectOnRelease)
            selectAll();
        m_selectOnRelease = false;
    }

private:
    bool m_selectOnRelease = false;
};
