#pragma once

// The terminal on a database of the test's own, opened on the competitors page.
#include "app/terminalfixture.h"
#include "competitorspage.h"
#include "topbar.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// A one-day database whose competitors have these first fields (number, class, surname, name,
// club, ...) and blanks in the rest of their 25 columns; keys c000001, c000002, ... in order.
inline QByteArray oneDayDatabase(const QList<QList<QByteArray>> &competitors) {
    QByteArray db = QByteArray("\xEF\xBB\xBF") + "h000000\tv5.01\t1\t1\t0\tD\tS\r\n";
    for (int i = 0; i < int(competitors.size()); ++i) {
        QList<QByteArray> f = competitors[i];
        while (f.size() < 25)
            f.append(" ");
        db += "c" + QByteArray::number(i + 1).rightJustified(6, '0') + '\t' + f.join('\t') + "\r\n";
    }
    return db;
}

struct CompetitorsTerminal {
    QTemporaryDir dir;
    QString db = dir.filePath(QStringLiteral("event.riridur"));
    std::unique_ptr<TerminalFixture> t;
    CompetitorsPage *page = nullptr;

    explicit CompetitorsTerminal(const QByteArray &database, QSize screen = QSize(1366, 768)) {
        writeFile(db, database);
        t = std::make_unique<TerminalFixture>(QStringList(), screen, db);
        t->start();
        QApplication::setActiveWindow(t->window.get());
        QTest::mouseClick(t->window->pageButton(TRiridur::Page::CompetitorsTS), Qt::LeftButton);
        page = t->window->competitorsPage();
    }
};
