#pragma once

// The terminal on a database of the test's own, opened on the competitors page.
#include "app/terminalfixture.h"
#include "competitorspage.h"
#include "topbar.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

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
