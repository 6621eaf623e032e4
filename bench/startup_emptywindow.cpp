// The baseline of the start-up benchmark: an empty Qt window started the way orvanta-terminal
// is, printing "ready" once it is shown and quitting.

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1092, 614);
    window.show();
    QTimer::singleShot(0, &window, [&window] {
        std::fputs("ready\n", stdout);
        std::fflush(stdout);
        window.close();
    });
    return QApplication::exec();
}
