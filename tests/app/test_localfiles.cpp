// The Local folder the terminal ships: every caption the translation pass reaches in the
// running terminal has a line in Strings.txt, the lines keep what the terminal relies on, the
// choice lists read as the terminal reads them, and the translated main window at its least
// size cuts no caption.

#include "app/terminalfixture.h"
#include "competitortable.h"
#include "icons.h"
#include "localfolder.h"
#include "stringspage.h"
#include "touchkeyboard.h"
#include "translationtable.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>

#include <algorithm>
#include <typeinfo>

using Page = TRiridur::Page;

namespace {
const QString SourceLocal = QStringLiteral(ORVANTA_SOURCE_LOCAL);

struct TerminalRun {
    int exitCode = -1;
    QStringList lines;
    QString errors;
};

// The built terminal, started offscreen with settings of its own; it finds its Local folder
// as an installed one does (the build copies it beside the program).
TerminalRun runTerminal(const QStringList &arguments) {
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    QProcess terminal;
    terminal.setProcessEnvironment(env);
    terminal.start(QStringLiteral(ORVANTA_TERMINAL), arguments);
    TerminalRun run;
    if (!terminal.waitForFinished(60000)) {
        terminal.kill();
        terminal.waitForFinished();
        run.errors = QStringLiteral("the terminal did not end");
        return run;
    }
    run.exitCode = terminal.exitCode();
    run.lines =
        QString::fromUtf8(terminal.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    run.errors = QString::fromUtf8(terminal.readAllStandardError());
    return run;
}

bool hasLetter(const QString &text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
}

// Where the pass reaches captions that are not texts to translate: the keys of the on-screen
// keyboard name what they type (the keyboard switches its own layout), and the field keys
// are the names the database file uses.
bool needsNoLine(const QString &place, const QString &caption) {
    return !hasLetter(caption) || place.contains(QLatin1String("/TouchKeyb/")) ||
           place.endsWith(QLatin1String("/CompFields"));
}

bool isTranslatedClass(const QWidget *w) {
    const std::type_info &type = typeid(*w);
    return type == typeid(QLabel) || type == typeid(QCheckBox) || type == typeid(QGroupBox) ||
           type == typeid(QToolButton);
}

// The part of `w` its ancestors up to `top` leave visible, in top's coordinates.
QRect visiblePart(const QWidget *w, const QWidget *top) {
    QRect r = w->rect();
    for (const QWidget *p = w; p != top && p->parentWidget(); p = p->parentWidget()) {
        r.translate(p->pos());
        r &= p->parentWidget()->rect();
    }
    return r;
}

// What is wrong with how `w` shows its caption, or empty when the whole caption shows.
QString cutCaption(QWidget *w, const QWidget *top) {
    const QFontMetrics fm = w->fontMetrics();
    QString text;
    QSize needed;
    QRect room;
    if (auto *l = qobject_cast<QLabel *>(w)) {
        text = l->text();
        if (text.isEmpty() || l->textFormat() == Qt::RichText || Qt::mightBeRichText(text))
            return {};
        room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        needed = l->wordWrap() ? fm.boundingRect(QRect(0, 0, room.width(), 1 << 20),
                                                 int(l->alignment()) | Qt::TextWordWrap, text)
                                     .size()
                               : fm.size(0, text);
    } else if (auto *c = qobject_cast<QCheckBox *>(w)) {
        text = c->text();
        QStyleOptionButton option;
        option.initFrom(c);
        option.text = text;
        room = c->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, c);
        needed = fm.size(Qt::TextShowMnemonic, text);
    } else if (auto *g = qobject_cast<QGroupBox *>(w)) {
        text = g->title();
        room = g->rect();
        needed = QSize(fm.horizontalAdvance(text), fm.height());
    } else if (auto *b = qobject_cast<QToolButton *>(w)) {
        text = b->text();
        if (text.isEmpty() || b->toolButtonStyle() == Qt::ToolButtonIconOnly)
            return {};
        // Drawn inside the button's frame: the text, beside or under the icon when it has one.
        const int frame = b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
        room = b->rect().adjusted(frame, frame, -frame, -frame);
        const QSize icon = b->icon().isNull() ? QSize(0, 0) : b->iconSize();
        const QSize words = fm.size(Qt::TextShowMnemonic, text);
        if (b->toolButtonStyle() == Qt::ToolButtonTextUnderIcon)
            needed = QSize(qMax(words.width(), icon.width()), icon.height() + words.height());
        else if (b->toolButtonStyle() == Qt::ToolButtonTextBesideIcon)
            needed = QSize(icon.width() + words.width(), qMax(icon.height(), words.height()));
        else
            needed = words;
        // A button that breaks its caption at spaces shows it whole when each word fits and
        // the lines fit its height.
        if (b->property("wrapsText").toBool() && needed.width() > room.width()) {
            const QRect inner = b->rect().adjusted(4, 0, -4, 0);
            for (const QString &word : text.split(u' ', Qt::SkipEmptyParts)) {
                if (fm.horizontalAdvance(word) > inner.width())
                    return QStringLiteral("the word \"%1\" needs %2 px, the button has %3")
                        .arg(word)
                        .arg(fm.horizontalAdvance(word))
                        .arg(inner.width());
            }
            needed = fm.boundingRect(inner, Qt::AlignCenter | Qt::TextWordWrap, text).size();
            room = inner;
        }
    } else {
        return {};
    }
    if (text.isEmpty())
        return {};
    // A pixel of height is rounding (a label laid out for the font's line height), not text.
    if (needed.width() > room.width() || needed.height() > room.height() + 1)
        return QStringLiteral("\"%1\" needs %2x%3 px, has %4x%5")
            .arg(text)
            .arg(needed.width())
            .arg(needed.height())
            .arg(room.width())
            .arg(room.height());
    const int shown = visiblePart(w, top).width();
    if (shown > 0 && shown < qMin(w->width(), needed.width()))
        return QStringLiteral("%1 px of its width show, it needs %2")
            .arg(shown)
            .arg(needed.width());
    return {};
}
} // namespace

class TestLocalFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        setTerminalFont();
    }
    void init() { storedSettings().clear(); }

    void everyCaptionOfTheTranslatedWindowsHasALine();
    void englishOnRequest_data();
    void englishOnRequest();
    void translationKeepsWhatTheTerminalReadsFromCaptions();
    void listsReadAsTheTerminalReadsThem_data();
    void listsReadAsTheTerminalReadsThem();
    void qualificationRanksSortAsRanks();
    void leastWindowCutsNoCaption_data();
    void leastWindowCutsNoCaption();
};

// The running terminal reports every caption its translation pass found no line for, in every
// window the pass walks: a window or page added later is covered without changing this test.
void TestLocalFiles::everyCaptionOfTheTranslatedWindowsHasALine() {
    const TerminalRun run =
        runTerminal({QStringLiteral("--report-translation"), QStringLiteral("--quit-after-shown")});
    QVERIFY2(run.exitCode == 0, qUtf8Printable(run.errors));
    QVERIFY(!run.lines.isEmpty());
    const QStringList head = run.lines.constFirst().split(u'\t');
    QCOMPARE(head.size(), 3);
    QCOMPARE(head.at(0), QStringLiteral("translation"));
    QVERIFY2(head.at(1).endsWith(QLatin1String("/Local/Strings.txt")),
             "the terminal found no Local/Strings.txt beside it");
    QVERIFY(head.at(2).toInt() > 0);
    // Qt's own translation for its dialogs, in the same language.
    QVERIFY(run.lines.size() > 1);
    QVERIFY2(run.lines.at(1).startsWith(QLatin1String("qt\t")) &&
                 run.lines.at(1).endsWith(QLatin1String("_ru.qm")),
             qUtf8Printable(run.lines.at(1)));
    QStringList lacking;
    for (const QString &line : run.lines.mid(2)) {
        const QStringList parts = line.split(u'\t');
        QCOMPARE(parts.size(), 3);
        QCOMPARE(parts.at(0), QStringLiteral("missing"));
        if (!needsNoLine(parts.at(1), parts.at(2)))
            lacking.append(QStringLiteral("  %1=   (%2)").arg(parts.at(2), parts.at(1)));
    }
    QVERIFY2(lacking.isEmpty(),
             qUtf8Printable(QStringLiteral("Local/Strings.txt has no Russian line for these "
                                           "captions (add \"caption=перевод\"):\n") +
                            lacking.join(u'\n')));
}

void TestLocalFiles::englishOnRequest_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("translated");
    QTest::newRow("default") << QString() << 0 << true;
    QTest::newRow("ru") << QStringLiteral("--language=ru") << 0 << true;
    QTest::newRow("en") << QStringLiteral("--language=en") << 0 << false;
    QTest::newRow("unknown") << QStringLiteral("--language=de") << 2 << false;
}

void TestLocalFiles::englishOnRequest() {
    QFETCH(QString, language);
    QFETCH(int, exitCode);
    QFETCH(bool, translated);
    QStringList arguments{QStringLiteral("--report-translation"),
                          QStringLiteral("--quit-after-shown")};
    if (!language.isEmpty())
        arguments.append(language);
    const TerminalRun run = runTerminal(arguments);
    QCOMPARE(run.exitCode, exitCode);
    if (exitCode != 0) {
        QVERIFY(run.errors.contains(QLatin1String("de")));
        return;
    }
    QVERIFY(!run.lines.isEmpty());
    const QStringList head = run.lines.constFirst().split(u'\t');
    QCOMPARE(head.size(), 3);
    QCOMPARE(!head.at(1).isEmpty(), translated);
    QCOMPARE(head.at(2).toInt() > 0, translated);
    QCOMPARE(run.lines.value(1), translated ? run.lines.value(1) : QStringLiteral("qt\t"));
    QCOMPARE(run.lines.value(1).endsWith(QLatin1String("_ru.qm")), translated);
}

// Captions the terminal splits or fills in must come out of the translation in the same shape:
// as many ";" parts (the field names pair with the field keys by position), the same %1
// places; the field keys and the keyboard's keys stay as designed. Each line has a caption and
// a translation, and no caption has two lines (the second would never be used).
void TestLocalFiles::translationKeepsWhatTheTerminalReadsFromCaptions() {
    const auto lines = LocalFolder({SourceLocal}).readLines(QStringLiteral("Strings.txt"));
    QVERIFY(lines);
    QStringList seen;
    for (const QString &line : *lines) {
        const qsizetype eq = line.indexOf(u'=');
        QVERIFY2(eq > 0 && eq + 1 < line.size(), qUtf8Printable(line));
        const QString caption = line.left(eq);
        for (const QString &earlier : std::as_const(seen))
            QVERIFY2(!sameTextIgnoringCase(earlier, caption), qUtf8Printable(line));
        seen.append(caption);
    }

    TerminalFixture t({SourceLocal});
    QHash<QLabel *, QString> designed;
    for (QLabel *l : t.window->stringsPage()->findChildren<QLabel *>()) {
        if (typeid(*l) == typeid(QLabel))
            designed.insert(l, l->text());
    }
    QVERIFY(designed.size() > 10);
    QList<QPair<QToolButton *, QString>> keys;
    for (QToolButton *key : t.window->touchKeyboard()->findChildren<QToolButton *>())
        keys.append({key, key->text()});
    t.start();
    static const QRegularExpression place(QStringLiteral("%\\d"));
    for (auto it = designed.cbegin(); it != designed.cend(); ++it) {
        const QString design = it.value();
        const QString shown = it.key()->text();
        const QByteArray where = (it.key()->objectName() + QStringLiteral(": ") + shown).toUtf8();
        if (it.key()->objectName() == QLatin1String("CompFields")) {
            QCOMPARE(shown, design);
            continue;
        }
        QVERIFY2(shown.split(u';').size() == design.split(u';').size(), where.constData());
        auto match = place.globalMatch(design);
        while (match.hasNext())
            QVERIFY2(shown.contains(match.next().captured()), where.constData());
    }
    // The keyboard starts in the interface's layout; in the Latin one its keys are as made.
    t.window->touchKeyboard()->setCyrillic(false);
    for (const auto &[key, text] : std::as_const(keys))
        QCOMPARE(key->text(), text);
}

void TestLocalFiles::listsReadAsTheTerminalReadsThem_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("names");
    QTest::newRow("Strings") << QStringLiteral("Strings.txt") << false;
    QTest::newRow("Regions") << QStringLiteral("Regions.txt") << false;
    QTest::newRow("C_Q") << QStringLiteral("C_Q.txt") << false;
    // First-name lists by the first letter of the class, as the editor looks them up: Latin M
    // and W, Cyrillic М and Ж.
    for (const char *cls : {"M21", "W21", "М21", "Ж21"}) {
        const QString c = QString::fromUtf8(cls);
        QTest::newRow(cls) << QString(c.at(0) + QStringLiteral("_names.txt")) << true;
    }
}

// UTF-8 with a byte-order mark (read as UTF-8 on any system), every line a trimmed text with
// no decoding failure, none twice; names begin with a capital.
void TestLocalFiles::listsReadAsTheTerminalReadsThem() {
    QFETCH(QString, file);
    QFETCH(bool, names);
    const QByteArray bytes = readFile(QDir(SourceLocal).filePath(file));
    QVERIFY2(bytes.startsWith("\xEF\xBB\xBF"), qUtf8Printable(file));
    const auto lines = LocalFolder({SourceLocal}).readLines(file);
    QVERIFY(lines);
    QVERIFY(!lines->isEmpty());
    QStringList seen;
    for (const QString &line : *lines) {
        QVERIFY2(!line.isEmpty() && line == line.trimmed(), qUtf8Printable(line));
        QVERIFY2(!line.contains(QChar::ReplacementCharacter), qUtf8Printable(line));
        QVERIFY2(!seen.contains(line, Qt::CaseInsensitive), qUtf8Printable(line));
        seen.append(line);
        if (names)
            QVERIFY2(line.at(0).isUpper(), qUtf8Printable(line));
    }
}

// The qualification ranks of the country box are spelt as the sort knows them, so that a
// chosen rank sorts by its order: the ranks, in the file's order, sort as 0 to 9.
void TestLocalFiles::qualificationRanksSortAsRanks() {
    const auto lines = LocalFolder({SourceLocal}).readLines(QStringLiteral("C_Q.txt"));
    QVERIFY(lines);
    TCompetitorTable table;
    QString orders;
    QStringList countries;
    for (const QString &line : *lines) {
        const int row = table.AddBlankRecord(table.NewCompetitorKey());
        table.SetFieldValue(row, QStringLiteral("COUNTRY"), line);
        const QString order = table.SortValue(row, QStringLiteral("COUNTRY"));
        if (order != line)
            orders += order;
        else
            countries.append(line);
    }
    QCOMPARE(orders, QStringLiteral("0123456789"));
    static const QRegularExpression code(QStringLiteral("^[A-Z]{3}$"));
    for (const QString &country : std::as_const(countries))
        QVERIFY2(code.match(country).hasMatch(), qUtf8Printable(country));
}

void TestLocalFiles::leastWindowCutsNoCaption_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QSize>("least");
    QTest::newRow("landscape") << QSize(1366, 768) << QSize(1000, 600);
    QTest::newRow("portrait") << QSize(1080, 1920) << QSize(600, 1000);
}

// With the shipped translation and an event open, every page of the main window at the least
// size its screen allows: each caption of a translated control fits its control and is not
// cut by the panels around it (measured with the control's font).
void TestLocalFiles::leastWindowCutsNoCaption() {
    QFETCH(QSize, screen);
    QFETCH(QSize, least);
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("event.riridur"));
    writeFile(db, twoDayDatabase());
    TerminalFixture t({SourceLocal}, screen, db);
    t.start();
    QVERIFY(t.window->translation().replaced > 0);
    t.window->resize(least);
    QCoreApplication::processEvents();
    QCOMPARE(t.window->size(), least);
    QStringList cut;
    // Every visible control of a translated class that `window` owns, named with `where`.
    const auto check = [&cut](QWidget *window, const QString &where) {
        for (QWidget *control : window->findChildren<QWidget *>()) {
            if (control->window() != window || !isTranslatedClass(control) ||
                !control->isVisibleTo(window))
                continue;
            const QString problem = cutCaption(control, window);
            if (!problem.isEmpty())
                cut.append(QStringLiteral("  %1 (%2): %3")
                               .arg(control->objectName().isEmpty()
                                        ? QString::fromLatin1(control->metaObject()->className())
                                        : control->objectName(),
                                    where, problem));
        }
    };
    for (int page = 0; page < TRiridur::PageCount; ++page) {
        // The Strings page lists the message texts as data, in a column that scrolls sideways
        // for the field lists (which have no spaces to break at).
        if (page == Page::StringsTS)
            continue;
        t.window->showPage(page);
        QCoreApplication::processEvents();
        check(t.window.get(), t.window->page(page)->objectName());
    }
    // The other translated windows (number assignment, draw, course editors) at their least
    // size.
    for (QWidget *w : t.window->translatedWindows()) {
        if (w == t.window.get())
            continue;
        w->show();
        w->resize(w->minimumSize().isEmpty() ? w->minimumSizeHint() : w->minimumSize());
        QCoreApplication::processEvents();
        check(w, w->objectName());
        w->hide();
    }
    cut.removeDuplicates();
    QVERIFY2(cut.isEmpty(),
             qUtf8Printable(
                 QStringLiteral("captions cut at %1x%2:\n").arg(least.width()).arg(least.height()) +
                 cut.join(u'\n')));
}

QTEST_MAIN(TestLocalFiles)
#include "test_localfiles.moc"
