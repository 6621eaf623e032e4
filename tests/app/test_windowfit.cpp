// Every window of the terminal, in Russian and in English, on a 1024x600 netbook, a 1366x768
// laptop and an 800x1280 tablet: each lies whole on the screen with its title bar, its buttons
// inside it (or in a part that scrolls), no text wider than its control, and every control a
// fingertip can hit.

#include "app/terminalfixture.h"
#include "caselesstext.h"
#include "competitorcommands.h"
#include "competitorspage.h"
#include "courseeditor.h"
#include "coursespage.h"
#include "cpointeditor.h"
#include "editcmp.h"
#include "finish/readdesk.h"
#include "finishpage.h"
#include "importbox.h"
#include "numberkeypad.h"
#include "outlistwindow.h"
#include "readdecisiondialog.h"
#include "resultsoutputdialog.h"
#include "texttable.h"
#include "touchwindows.h"
#include "vacancies.h"
#include "vacancywindows.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {
constexpr int Fingertip = 34;
const QString SourceLocal = QStringLiteral(ORVANTA_SOURCE_LOCAL);

bool insideScroll(const QWidget *w, const QWidget *window) {
    for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QScrollArea *>(p))
            return true;
    return false;
}

// A part of a composite control (a list's editor, a combo box's button), not one of its own.
bool partOfAControl(const QWidget *w, const QWidget *window) {
    for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView *>(p) || qobject_cast<const QComboBox *>(p) ||
            qobject_cast<const QAbstractSpinBox *>(p) || qobject_cast<const QLineEdit *>(p))
            return true;
    return false;
}

// How much of `w` its ancestors up to its window leave in sight.
QSize shownPart(const QWidget *w) {
    QRect r = w->rect();
    for (const QWidget *p = w; !p->isWindow() && p->parentWidget(); p = p->parentWidget()) {
        r.translate(p->pos());
        r &= p->parentWidget()->rect();
    }
    return r.size();
}

QString nameOf(const QWidget *w) {
    QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                             : w->objectName();
    if (auto *b = qobject_cast<const QAbstractButton *>(w); b && !b->text().isEmpty())
        name += QStringLiteral(" \"%1\"").arg(b->text());
    if (auto *l = qobject_cast<const QLabel *>(w))
        name += QStringLiteral(" \"%1\"").arg(l->text());
    return name;
}

// The width a control's one-line text needs, and the width it has for it; {0, 0} for none.
QPair<int, int> textWidths(const QWidget *w) {
    const QFontMetrics fm = w->fontMetrics();
    if (auto *l = qobject_cast<const QLabel *>(w)) {
        if (l->text().isEmpty() || l->wordWrap() || Qt::mightBeRichText(l->text()) ||
            !l->pixmap().isNull())
            return {0, 0};
        return {fm.horizontalAdvance(l->text()), l->contentsRect().width() - 2 * l->margin()};
    }
    if (auto *c = qobject_cast<const QCheckBox *>(w); c || qobject_cast<const QRadioButton *>(w)) {
        auto *b = static_cast<const QAbstractButton *>(w);
        if (b->text().isEmpty())
            return {0, 0};
        QStyleOptionButton option;
        option.initFrom(b);
        option.text = b->text();
        const QRect room = b->style()->subElementRect(
            c ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &option, b);
        return {fm.size(Qt::TextShowMnemonic, b->text()).width(), room.width()};
    }
    if (auto *b = qobject_cast<const QPushButton *>(w)) {
        if (b->text().isEmpty())
            return {0, 0};
        // Inside the button's frame and padding (a style sheet's too).
        QStyleOptionButton option;
        option.initFrom(b);
        option.text = b->text();
        const QRect room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b);
        const int icon = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
        return {fm.size(Qt::TextShowMnemonic, b->text()).width() + icon, room.width()};
    }
    return {0, 0};
}

// The problems of `window` as it shows, one line each naming the widget.
QStringList problemsOf(QWidget *window, const QRect &screen) {
    QStringList problems;
    const QString where = window->objectName();
    const bool framed = !window->windowFlags().testFlag(Qt::FramelessWindowHint);
    const QRect room = framed ? screen.adjusted(0, TouchWindows::TitleBarHeight, 0, 0) : screen;
    if (!room.contains(window->geometry()) || !screen.contains(window->frameGeometry()))
        problems << QStringLiteral("%1: the window (%2,%3 %4x%5) is not whole on the screen")
                        .arg(where)
                        .arg(window->x())
                        .arg(window->y())
                        .arg(window->width())
                        .arg(window->height());
    for (QWidget *w : window->findChildren<QWidget *>()) {
        // (A button a few pixels wide is a default button that takes Enter, not one to tap.)
        if (w->window() != window || !w->isVisibleTo(window) || partOfAControl(w, window) ||
            w->width() < 4)
            continue;
        const QString what = where + u'/' + nameOf(w);
        const QRect rect(w->mapTo(window, QPoint()), w->size());
        if (qobject_cast<QAbstractButton *>(w) && !insideScroll(w, window) &&
            !window->rect().contains(rect))
            problems << what + QStringLiteral(": outside the window");
        const bool control = qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w) ||
                             qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w);
        if ((control || qobject_cast<QLabel *>(w)) && !insideScroll(w, window) &&
            shownPart(w) != w->size())
            problems << what + QStringLiteral(": cut to %1x%2 of %3x%4")
                                   .arg(shownPart(w).width())
                                   .arg(shownPart(w).height())
                                   .arg(w->width())
                                   .arg(w->height());
        const auto [needed, has] = textWidths(w);
        if (needed > has)
            problems << what + QStringLiteral(": text needs %1 px, has %2").arg(needed).arg(has);
        if (control && w->height() < Fingertip)
            problems << what + QStringLiteral(": %1 px high").arg(w->height());
        if (auto *c = qobject_cast<QCheckBox *>(w)) {
            QStyleOptionButton option;
            option.initFrom(c);
            const int box =
                c->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, c).height();
            if (box < Fingertip)
                problems << what + QStringLiteral(": its box is %1 px").arg(box);
        }
        if (auto *view = qobject_cast<QAbstractItemView *>(w);
            view && view->model() && view->model()->rowCount() > 0) {
            // A list not laid out yet has no rectangles: then the height its rows ask for.
            int row = view->visualRect(view->model()->index(0, 0)).height();
            if (row <= 0)
                row = view->sizeHintForRow(0);
            if (row < Fingertip)
                problems << what + QStringLiteral(": rows %1 px high").arg(row);
        }
    }
    return problems;
}
} // namespace

class TestWindowFit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { storedSettings().clear(); }
    void everyWindowFitsTheScreen_data();
    void everyWindowFitsTheScreen();
};

void TestWindowFit::everyWindowFitsTheScreen_data() {
    QTest::addColumn<bool>("russian");
    QTest::addColumn<QSize>("screen");
    for (const bool russian : {true, false})
        for (const QSize screen : {QSize(1024, 600), QSize(1366, 768), QSize(800, 1280)})
            QTest::addRow("%s %dx%d", russian ? "ru" : "en", screen.width(), screen.height())
                << russian << screen;
}

void TestWindowFit::everyWindowFitsTheScreen() {
    QFETCH(bool, russian);
    QFETCH(QSize, screen);
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("event.riridur"));
    writeFile(db, twoDayDatabase());
    TerminalFixture t(russian ? QStringList{SourceLocal} : QStringList{}, screen, db);
    t.start();
    QCOMPARE(t.window->translation().replaced > 0, russian);
    const QRect area(QPoint(), screen);
    QStringList problems;

    // The main window maximised, every page, the keyboard shown where its button is.
    t.window->resize(area.size());
    t.window->touchWindows().fitToScreen(t.window.get());
    for (int page = 0; page < TRiridur::PageCount; ++page) {
        if (page == TRiridur::StringsTS || page == TRiridur::DebugTS)
            continue; // pages of data for the developer
        t.window->showPage(page);
        QCoreApplication::processEvents();
        problems << problemsOf(t.window.get(), area);
    }
    // The finish page with the longest panel a read gives: a mispunch read again with other
    // punches, not yet stored.
    t.window->showPage(TRiridur::FinishTS);
    FinishOutcome read;
    read.number = QStringLiteral("1234");
    read.surname = QStringLiteral("Константинопольская");
    read.name = QStringLiteral("Александра");
    read.cls = QStringLiteral("W21E");
    read.status = QStringLiteral("MP");
    read.runningTime = 3723;
    read.missing = {31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42};
    read.startSource = CourseCheck::StartSource::StartTime;
    read.repeat = FinishOutcome::Repeat::Other;
    read.stored = false;
    Q_EMIT t.window->finishPage()->desk().outcome(read);
    QCoreApplication::processEvents();
    problems << problemsOf(t.window.get(), area);
    // And a ticket that could not be printed said under its buttons, in red with what to do.
    Q_EMIT t.window->finishPage()->output().ticketDone(
        false, QStringLiteral("The ticket could not be printed on Receipt-Printer-80"));
    QCoreApplication::processEvents();
    problems << problemsOf(t.window.get(), area);
    // Its least size fits too.
    t.window->resize(t.window->minimumSize());
    t.window->touchWindows().fitToScreen(t.window.get());
    QCoreApplication::processEvents();
    problems << problemsOf(t.window.get(), area);

    // The other windows as they open, with their keyboards.
    t.window->showPage(TRiridur::CompetitorsTS);
    QList<QWidget *> windows = t.window->translatedWindows();
    windows.removeAll(t.window.get());
    // The competitor editor as Enter on the list opens it (laid out for the main window's shape).
    windows.removeAll(t.window->competitorEditor());
    bool editorShown = false;
    answerModal([&](QWidget *editor) {
        editorShown = editor == t.window->competitorEditor();
        QCoreApplication::processEvents();
        problems << problemsOf(editor, area);
        editor->close();
    });
    t.window->competitorCommands()->CompetListDblClick(false);
    QVERIFY(editorShown);
    for (QWidget *w : t.window->findChildren<QDialog *>())
        if (!windows.contains(w) && w != t.window->competitorEditor())
            windows << w;
    // The import window with its captions, as a paste opens it.
    t.window->importBox()->prepare(TextTable::Read(QStringLiteral("101\tM21\tIvanov\r\n"),
                                                   TextTable::ClipboardSeparator,
                                                   TextTable::Source::Clipboard),
                                   QStringLiteral("Import"));
    // The vacancy windows with their rows.
    const CaselessText text;
    const QList<Vacancies::Vacancy> vacancies = Vacancies::Collect(t.event->table());
    t.window->reservesWindow()->setVacancies(vacancies, text);
    t.window->addReservesWindow()->setRows(Vacancies::AddRows(t.event->table(), text));
    t.window->deleteReservesWindow()->setLines(Vacancies::DeletionLines(vacancies, text));
    for (QWidget *w : std::as_const(windows)) {
        auto *list = qobject_cast<TOutList *>(w);
        if (list)
            list->prepare();
        w->show();
        QCoreApplication::processEvents();
        problems << problemsOf(w, area);
        if (list) {
            // And with its settings.
            list->SettingsClick();
            QCoreApplication::processEvents();
            problems << problemsOf(w, area);
        }
        if (QAbstractButton *keys = TouchWindows::keyboardButtonOf(w)) {
            keys->click();
            QCoreApplication::processEvents();
            problems << problemsOf(w, area);
            keys->click();
        }
        w->hide();
    }
    // The finish desk's decision window in each of its forms, and its confirmation; every text
    // it shows has its line in the translation.
    const QStringList untranslated = t.window->untranslatedTexts();
    Desk desk;
    for (const char *read : {"r9", "r3", "r1"}) {
        ReadDecisionDialog decision(&t.window->touchWindows(), desk.decisions, QLatin1String(read),
                                    t.window.get());
        decision.show();
        QCoreApplication::processEvents();
        problems << problemsOf(&decision, area);
        if (decision.shownForm() == QLatin1String("assign")) {
            for (const char *key : {"1", "0", "3"})
                decision.keypad()->key(QLatin1String(key))->click();
            decision.assignButton()->click();
            QCOMPARE(decision.shownForm(), QStringLiteral("confirm"));
            QCoreApplication::processEvents();
            problems << problemsOf(&decision, area);
        }
    }
    // The question before the results go out, with a long class name among the classes.
    ResultsOutputDialog results(&t.window->touchWindows(),
                                {QStringLiteral("M21E"), QStringLiteral("Женщины 21 элита")},
                                t.window.get());
    results.show();
    QCoreApplication::processEvents();
    problems << problemsOf(&results, area);
    if (russian)
        for (const QString &text : t.window->untranslatedTexts())
            if (!untranslated.contains(text))
                problems << QStringLiteral("Finish windows: no translation of \"%1\"").arg(text);

    problems.removeDuplicates();
    // One line each: a failure message is cut after a kilobyte.
    for (const QString &problem : std::as_const(problems))
        qWarning("%s", qUtf8Printable(problem));
    QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("%1 problems").arg(problems.size())));
}

QTEST_MAIN(TestWindowFit)
#include "test_windowfit.moc"
