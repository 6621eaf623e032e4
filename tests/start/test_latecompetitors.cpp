// The latecomers entry as drawn: a competitor marked not started carries the mark in red at the
// right of the entry; one without a mark has nothing there.
#include "latecompetitors.h"

#include <QImage>
#include <QPainter>
#include <QStringListModel>
#include <QTest>

namespace {

// The entry drawn on a white image of one row; counts the red pixels right of the club's place.
int redPixelsAtTheRight(const QString &entry) {
    QStringListModel model(QStringList{entry, entry});
    LateEntryDelegate delegate;
    QImage image(700, LateEntryDelegate::EntryHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QStyleOptionViewItem option;
    option.rect = image.rect();
    option.state = QStyle::State_Enabled;
    QPainter painter(&image);
    delegate.paint(&painter, option, model.index(1)); // an odd row: white
    painter.end();
    int red = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 450; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            red += c.red() > 150 && c.green() < 80 && c.blue() < 80 ? 1 : 0;
        }
    }
    return red;
}

} // namespace

class TestLateCompetitors : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void notStartedMarkDrawn() {
        const QString entry = QStringLiteral("09:58:00;57;M21;Ivanov Ivan;Club");
        QCOMPARE(redPixelsAtTheRight(entry), 0);
        QVERIFY(redPixelsAtTheRight(entry + QStringLiteral(";Not started")) > 20);
        QCOMPARE(redPixelsAtTheRight(entry + QStringLiteral("; ")), 0);
    }
};

QTEST_MAIN(TestLateCompetitors)
#include "test_latecompetitors.moc"
