#pragma once

// Answering modal windows in widget tests: the answer runs from the event loop once the
// window is up, and must close it.

#include <QApplication>
#include <QWidget>

#include <functional>

// Hands the next modal window, whichever it is, to `answer`.
inline void answerModal(std::function<void(QWidget *)> answer) {
    QMetaObject::invokeMethod(
        qApp,
        [answer] {
            if (QWidget *modal = QApplication::activeModalWidget())
                answer(modal);
            else
                answerModal(answer);
        },
        Qt::QueuedConnection);
}

// Runs `answer` once `window` is the modal window on top, also when another modal window is
// up before it.
inline void answerWhenOnTop(QWidget *window, std::function<void()> answer) {
    QMetaObject::invokeMethod(
        qApp,
        [window, answer] {
            if (QApplication::activeModalWidget() == window)
                answer();
            else
                answerWhenOnTop(window, answer);
        },
        Qt::QueuedConnection);
}
