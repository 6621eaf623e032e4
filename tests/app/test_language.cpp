// One language at a time: with the shipped translation every text a window shows is Russian,
// and without it (or with English asked for) none is.

#include "app/terminalfixture.h"
#include "competitorcommands.h"
#include "icons.h"
#include "latecompetitors.h"
#include "outlistwindow.h"
#include "setunitmonitor.h"
#include "startclock.h"
#include "touchkeyboard.h"
#include "virtualstationwindow.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>

namespace {
const QString SourceLocal = QStringLiteral(ORVANTA_SOURCE_LOCAL);

// Words that stay Latin in any language: the terminal's name, key names, file formats.
bool staysLatin(const QString &word) {
    static const QRegularExpression latin(
        QStringLiteral("^(Orvanta|riridur|OK|CSV|IOF|XML|PDF|HTML|Ctrl|Esc|Enter|Shift|Tab|"
                       "Backspace|F\\d+|EN|RU|SI|USB|udev|hidraw|[A-Z]\\d*|[a-z])$"));
    return latin.match(word).hasMatch();
}

bool hasCyrillic(const QString &text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return c.script() == QChar::Script_Cyrillic && c.isLetter();
    });
}

// A text that is English in a Russian window: a Latin word of ours and no Russian at all.
bool isEnglish(const QString &text) {
    if (hasCyrillic(text))
        return false;
    // A file's path is data, not a text of ours.
    static const QRegularExpression path(QStringLiteral("/\\S+"));
    static const QRegularExpression words(QStringLiteral("[A-Za-z]+"));
    auto match = words.globalMatch(QString(text).remove(path));
    while (match.hasNext())
        if (!staysLatin(match.next().captured()))
            return true;
    return false;
}

QString plain(const QString &text) {
    if (!Qt::mightBeRichText(text))
        return text;
    QTextDocument doc;
    doc.setHtml(text);
    return doc.toPlainText();
}

struct ShownText {
    QString where;
    QString text;
};

bool inKeyboard(const QWidget *w) {
    for (; w; w = w->parentWidget())
        if (qobject_cast<const TouchKeyb *>(w))
            return true;
    return false;
}

// Every text `window` shows of its own: captions, titles, tooltips, placeholders, fixed choices
// and the headers of its tables (not the data in them, nor the keyboard's keys, which name what
// they type).
QList<ShownText> textsOf(QWidget *window) {
    QList<ShownText> texts;
    const auto add = [&texts, window](const QWidget *w, const char *kind, const QString &text) {
        if (!text.trimmed().isEmpty())
            texts.append(
                {window->objectName() + u'/' + w->objectName() + u' ' + QLatin1String(kind),
                 plain(text)});
    };
    add(window, "title", window->windowTitle());
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    for (QWidget *w : std::as_const(widgets)) {
        // A control that shows data (a recent event's file name) has no text of ours.
        if (w->window() != window || !w->isVisibleTo(window) || inKeyboard(w) ||
            w->property("showsData").toBool())
            continue;
        add(w, "tooltip", w->toolTip());
        if (auto *l = qobject_cast<QLabel *>(w))
            add(w, "label", l->text());
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            add(w, "button", b->text());
        if (auto *g = qobject_cast<QGroupBox *>(w))
            add(w, "group", g->title());
        if (auto *spin = qobject_cast<QSpinBox *>(w))
            add(w, "unit", spin->suffix());
        if (auto *e = qobject_cast<QLineEdit *>(w))
            add(w, "placeholder", e->placeholderText());
        if (auto *c = qobject_cast<QComboBox *>(w); c && c->property("fixedChoices").toBool())
            for (int i = 0; i < c->count(); ++i)
                add(w, "choice", c->itemText(i));
        // A list of fixed texts of ours (the list output's field lists), not of data.
        if (auto *v = qobject_cast<QAbstractItemView *>(w);
            v && v->model() && v->property("fixedChoices").toBool())
            for (int i = 0; i < v->model()->rowCount(); ++i)
                add(w, "item", v->model()->index(i, 0).data().toString());
        if (auto *h = qobject_cast<QHeaderView *>(w); h && h->model())
            for (int i = 0; i < h->count(); ++i)
                add(w->parentWidget(), "header",
                    h->model()->headerData(i, h->orientation()).toString());
    }
    return texts;
}

// What breaks the one language: English texts when Russian is shown, Russian ones otherwise.
QStringList mixed(const QList<ShownText> &texts, bool russian) {
    QStringList wrong;
    for (const ShownText &t : texts)
        if (russian ? isEnglish(t.text) : hasCyrillic(t.text))
            wrong.append(QStringLiteral("  %1: \"%2\"").arg(t.where, t.text));
    wrong.removeDuplicates();
    return wrong;
}
} // namespace

class TestLanguage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        setTerminalFont();
    }
    void init() { storedSettings().clear(); }

    void wordsOfOneLanguage_data();
    void wordsOfOneLanguage();
    void everyWindowInOneLanguage_data();
    void everyWindowInOneLanguage();
};

void TestLanguage::wordsOfOneLanguage_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("english");
    QTest::addColumn<bool>("cyrillic");
    QTest::newRow("English") << QStringLiteral("Save settings") << true << false;
    QTest::newRow("Russian") << QStringLiteral("Сохранить") << false << true;
    QTest::newRow("Russian with a key") << QStringLiteral("Сохранить (Enter)") << false << true;
    QTest::newRow("a key alone") << QStringLiteral("F2") << false << false;
    QTest::newRow("a format") << QStringLiteral("IOF XML") << false << false;
    QTest::newRow("digits") << QStringLiteral("12:00:00") << false << false;
}

// The rule the window check applies.
void TestLanguage::wordsOfOneLanguage() {
    QFETCH(QString, text);
    QFETCH(bool, english);
    QFETCH(bool, cyrillic);
    QCOMPARE(isEnglish(text), english);
    QCOMPARE(hasCyrillic(text), cyrillic);
}

void TestLanguage::everyWindowInOneLanguage_data() {
    QTest::addColumn<bool>("russian");
    QTest::newRow("shipped translation") << true;
    QTest::newRow("no Local folder") << false;
}

// The main window on every page and every other window the terminal makes, with an event open:
// nothing of the other language shows, and no text the windows asked for lacks its line.
void TestLanguage::everyWindowInOneLanguage() {
    QFETCH(bool, russian);
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("event.riridur"));
    writeFile(db, twoDayDatabase());
    TerminalFixture t(russian ? QStringList{SourceLocal} : QStringList{}, QSize(1366, 768), db);
    TLateCompetitors late(t.window.get());
    TStartClock bigClock;
    TSetUnitMonitor monitor;
    VirtualStationWindow station(*t.event->simulatedStation(), t.clock);
    t.window->setStartWindows(&late, &bigClock);
    t.window->setSetUnitMonitor(&monitor);
    t.window->addTranslatedWindow(&station);
    station.setCaptions(&t.window->captions());
    t.start();
    QCOMPARE(t.window->translation().replaced > 0, russian);
    QCOMPARE(t.window->translation().qtFile.isEmpty(), !russian);

    QList<ShownText> texts;
    for (int page = 0; page < TRiridur::PageCount; ++page) {
        // The Strings page lists the message texts beside their names, for translators.
        if (page == TRiridur::StringsTS)
            continue;
        t.window->showPage(page);
        QCoreApplication::processEvents();
        texts += textsOf(t.window.get());
    }
    t.window->outListWindow()->prepare();
    t.window->outListWindow()->SettingsClick();
    // A card laid on the virtual station changes its button's caption.
    QAbstractButton *card = station.findChild<QAbstractButton *>(QStringLiteral("cardButton"));
    QVERIFY(card);
    card->click();
    for (QWidget *w : t.window->translatedWindows()) {
        if (w == t.window.get())
            continue;
        w->show();
        QCoreApplication::processEvents();
        texts += textsOf(w);
        w->hide();
    }
    // Dialogs made when asked for: the editor of a new competitor, the question about changes
    // not written, a box of Qt's own buttons.
    const auto textsOfNextModal = [&texts] {
        answerModal([&texts](QWidget *modal) {
            texts += textsOf(modal);
            modal->close();
        });
    };
    textsOfNextModal();
    t.window->competitorCommands()->AddCompetitorClick();
    textsOfNextModal();
    TEventJournal::Unwritten unwritten;
    unwritten.competitors = 2;
    unwritten.settings = true;
    askUnwrittenWithMessageBox(t.window.get(), unwritten, false, &t.window->captions());
    // A database command's failure, its message filled in by the journal.
    textsOfNextModal();
    t.window->runJournal([] {
        return journalFailure(
            QStringLiteral("The database \"/tmp/a.riridur\" is in use by another terminal."));
    });
    textsOfNextModal();
    QMessageBox::question(t.window.get(), t.window->windowTitle(), QStringLiteral("?"),
                          QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);

    // Those dialogs were among the windows looked at: the question's own button, Qt's "Yes",
    // the editor's "Next free" and the list output's settings.
    QStringList shown;
    for (const ShownText &text : std::as_const(texts))
        shown.append(text.text);
    for (const char *design : {"Write again", "Next free", "Ignore blank values",
                               "The database \"/tmp/a.riridur\" is in use by another terminal."})
        QVERIFY2(shown.contains(russian ? t.window->captions().text(QString::fromUtf8(design))
                                        : QString::fromUtf8(design)),
                 design);
    const QString yes = QCoreApplication::translate("QPlatformTheme", "&Yes");
    QCOMPARE(yes == QLatin1String("&Yes"), !russian);
    QVERIFY(shown.contains(yes));

    const QStringList wrong = mixed(texts, russian);
    for (const QString &w : wrong)
        qInfo("%s shown: %s", russian ? "English" : "Russian", qUtf8Printable(w));
    QVERIFY2(wrong.isEmpty(), "texts of the other language are shown (listed above)");
    for (const QString &w : t.window->untranslatedTexts())
        qInfo("no line for: %s", qUtf8Printable(w));
    QVERIFY2(t.window->untranslatedTexts().isEmpty(), "texts asked for have no line (above)");
}

QTEST_MAIN(TestLanguage)
#include "test_language.moc"
