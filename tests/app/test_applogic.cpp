/*
 * Checks the logic that needs no window: looking up translations, reading text files from a list
 * of folders, stored settings, and naming a new event's file. Most tests come in pairs, where the
 * slot ending in _data fills a table and its partner runs once per row, fetching the columns by
 * name. The settings tests share one store named Orvanta, so a test that depends on missing keys
 * clears it first. They mix raw QSettings access with StoredSettings, which ties them to the key
 * names on disk as well as to the accessors.
 */
#include "localfolder.h"
#include "newevent.h"
#include "storedsettings.h"
#include "translationtable.h"

#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include "testhome.h"

// The home is a member rather than a local of initTestCase, so the object lives through all the
// slots.
class TestAppLogic : public QObject {
    Q_OBJECT
    TestHome m_home;

private Q_SLOTS:
    void initTestCase() {
        // Qt Test runs this slot first, and a failure here keeps the other tests from running, so
        // none of them touches the settings unless the home was entered.
        QVERIFY(m_home.enter());
        // Pins the default locale, so that code using it gives the same results whatever the
        // machine's language.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void lookup_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("expected");
        QTest::newRow("exact") << "Total"
                               << "Итого";
        // Keys match without regard to case, while the translation comes back exactly as written.
        QTest::newRow("other case") << "IMPOSSIBLE operation"
                                    << "Нельзя";
        // The table holds "add=Добавить" before "Add=Second". The earlier line wins even though
        // the later one matches the case exactly, so order counts for more than case.
        QTest::newRow("first match wins") << "Add"
                                          << "Добавить";
        // Only the first = separates key from translation: "Index=a=b" splits into "Index" and
        // "a=b".
        QTest::newRow("text after first = kept") << "Index"
                                                 << "a=b";
        // An empty translation and a missing line both compare equal to "", so lookup() alone does
        // not tell the two apart.
        QTest::newRow("empty right side") << "Anywhere"
                                          << "";
        QTest::newRow("cyrillic key, other case") << "класс"
                                                  << "Class";
        QTest::newRow("no line") << "Missing"
                                 << "";
        QTest::newRow("line without = matches nothing") << "Lonely"
                                                        << "";
    }
    // All rows search the same table, so a line added for one row must not match the caption of
    // another.
    void lookup() {
        QFETCH(QString, caption);
        QFETCH(QString, expected);
        const TranslationTable table({QStringLiteral("Total=Итого"),
                                      QStringLiteral("Impossible operation=Нельзя"),
                                      QStringLiteral("add=Добавить"), QStringLiteral("Add=Second"),
                                      QStringLiteral("Index=a=b"), QStringLiteral("Anywhere="),
                                      QStringLiteral("КЛАСС=Class"), QStringLiteral("Lonely")});
        QCOMPARE(table.lookup(caption), expected);
    }

    // A message filled in finds the line of its design text with places; each filling goes
    // to the place of the same number in the translation, whatever their order there.
    void lookupMessage_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("expected");
        QTest::newRow("exact line first") << "Total"
                                          << "Итого";
        // The filling holds a blank and a dot, so a place must take more than a single word.
        QTest::newRow("one place") << "The file \"a b.riridur\" is in use."
                                   << "Файл \"a b.riridur\" занят.";
        // The line "Cannot open %1: %2" gives %1 = "x" and %2 = "no access"; its translation "%2:
        // не открыть %1" then puts the second filling first.
        QTest::newRow("places in another order") << "Cannot open x: no access"
                                                 << "no access: не открыть x";
        QTest::newRow("other case") << "cannot OPEN x: y"
                                    << "y: не открыть x";
        // Here %1 is filled with the text "%2". Filling the places one after another would replace
        // that text too and give "z: не открыть z", so both places have to be filled in one pass.
        QTest::newRow("a filling holding a place") << "Cannot open %2: z"
                                                   << "z: не открыть %2";
        QTest::newRow("no line fits") << "The file is gone"
                                      << "";
    }
    void lookupMessage() {
        QFETCH(QString, message);
        QFETCH(QString, expected);
        const TranslationTable table(
            {QStringLiteral("Total=Итого"),
             QStringLiteral("The file \"%1\" is in use.=Файл \"%1\" занят."),
             QStringLiteral("Cannot open %1: %2=%2: не открыть %1"),
             QStringLiteral("%1 is empty=")});
        QCOMPARE(table.lookupMessage(message), expected);
    }

    // Every row holds the same text in other bytes, so one expected list serves them all. The text
    // mixes the three line endings on purpose: CR LF, a lone CR and a lone LF.
    void readsEncodings_data() {
        QTest::addColumn<QByteArray>("bytes");
        const QString text = QStringLiteral("Total=Итого\r\nAdd=Добавить\rIndex=№\n");
        QTest::newRow("utf-8 with mark") << QByteArray("\xEF\xBB\xBF") + text.toUtf8();
        // The encoder writes no byte order mark unless asked to with this flag.
        QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
        QTest::newRow("utf-16 LE with mark") << QByteArray(utf16.encode(text));
        // Without a mark the system encoding is used; under C.UTF-8 that is UTF-8.
        QTest::newRow("no mark") << text.toUtf8();
    }
    void readsEncodings() {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("Strings.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Closing flushes the buffered bytes; the reader opens the file by its path and could
        // otherwise find it empty.
        file.close();
        const auto lines = LocalFolder({dir.path()}).readLines(QStringLiteral("Strings.txt"));
        QVERIFY(lines.has_value());
        // Three lines exactly: CR LF counts as one break, the final LF adds no empty line, and the
        // byte order mark does not stick to "Total".
        QCOMPARE(*lines, QStringList({QStringLiteral("Total=Итого"), QStringLiteral("Add=Добавить"),
                                      QStringLiteral("Index=№")}));
    }

    // Folders are searched in the order given, file by file: Regions.txt comes from the first
    // folder, which hides the second one's copy, while C_Q.txt is still found in the second.
    void folderOrder() {
        QTemporaryDir beside, installed;
        auto write = [](const QString &path, const QByteArray &bytes) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
        write(installed.filePath(QStringLiteral("Regions.txt")), "Installed\n");
        write(installed.filePath(QStringLiteral("C_Q.txt")), "RUS\n");
        write(beside.filePath(QStringLiteral("Regions.txt")), "Beside\n");
        const LocalFolder local({beside.path(), installed.path()});
        QCOMPARE(local.readLines(QStringLiteral("Regions.txt")),
                 QStringList{QStringLiteral("Beside")});
        QCOMPARE(local.readLines(QStringLiteral("C_Q.txt")), QStringList{QStringLiteral("RUS")});
        // A file in neither folder gives no value, which callers can tell from a file without
        // lines.
        QVERIFY(!local.readLines(QStringLiteral("Strings.txt")).has_value());
    }

    void storedPage_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("page");
        // An invalid QVariant stands for a key that is not stored at all; the page then falls back
        // to 2.
        QTest::newRow("missing") << QVariant() << 2;
        QTest::newRow("number") << QVariant(QStringLiteral("6")) << 6;
        // The whole text must be a number: "5x" gives the fallback 2, not 5.
        QTest::newRow("not a number") << QVariant(QStringLiteral("5x")) << 2;
        QTest::newRow("empty") << QVariant(QString()) << 2;
    }
    void storedPage() {
        QFETCH(QVariant, stored);
        QFETCH(int, page);
        {
            // The block ends the life of raw, which writes its changes out before StoredSettings
            // reads them.
            QSettings raw(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Orvanta"));
            raw.clear();
            if (stored.isValid())
                raw.setValue(QStringLiteral("Page"), stored);
        }
        QCOMPARE(StoredSettings().page(), page);
    }

    // fileName() returns the stored path as it is, while existingFileName() returns it only once
    // the file is there. An empty file is enough, as its content is not looked at.
    void storedFileNameMustExist() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("event.riridur"));
        StoredSettings().store(7, path);
        QCOMPARE(StoredSettings().fileName(), path);
        QCOMPARE(StoredSettings().existingFileName(), QString());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QCOMPARE(StoredSettings().existingFileName(), path);
        QCOMPARE(StoredSettings().page(), 7);

        // Looks past StoredSettings at the key and file name themselves, since changing either
        // would lose the settings users already have.
        QSettings raw(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Orvanta"));
        QCOMPARE(raw.value(QStringLiteral("Page")).toString(), QStringLiteral("7"));
        QVERIFY(raw.fileName().endsWith(QLatin1String("Orvanta.conf")));
    }

    // Newest first, once each, at most MaxRecentFiles; files gone since are left out.
    void recentFiles() {
        QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Orvanta")).clear();
        QTemporaryDir dir;
        QStringList paths;
        // Two files more than the limit: paths[0] must drop off the full list, and paths[1] is
        // deleted on the way, which still leaves enough existing files to fill it.
        for (int i = 0; i < StoredSettings::MaxRecentFiles + 2; ++i) {
            paths.append(dir.filePath(QStringLiteral("e%1.riridur").arg(i)));
            QFile f(paths.last());
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        StoredSettings stored;
        stored.addRecentFile(paths[0]);
        stored.addRecentFile(paths[1]);
        // Adding a known file again moves it to the front instead of listing it twice: 0, 1, 0
        // gives 0, 1.
        stored.addRecentFile(paths[0]);
        QCOMPARE(StoredSettings().recentFiles(), QStringList({paths[0], paths[1]}));
        QVERIFY(QFile::remove(paths[1]));
        QCOMPARE(StoredSettings().recentFiles(), QStringList{paths[0]});
        // Added in rising order, so the last path is the newest and must come first, while
        // paths[0] is pushed out although its file still exists.
        for (const QString &p : paths)
            stored.addRecentFile(p);
        const QStringList recent = StoredSettings().recentFiles();
        QCOMPARE(recent.size(), StoredSettings::MaxRecentFiles);
        QCOMPARE(recent.constFirst(), paths.constLast());
        QVERIFY(!recent.contains(paths[0]));
    }

    void lookReadBack_data() {
        QTest::addColumn<QVariant>("scale");
        QTest::addColumn<int>("percent");
        QTest::addColumn<QByteArray>("factor");
        // At 100 percent the factor text is empty rather than "1".
        QTest::newRow("missing") << QVariant() << 100 << QByteArray();
        QTest::newRow("offered") << QVariant(QStringLiteral("150")) << 150 << QByteArray("1.5");
        QTest::newRow("a quarter") << QVariant(QStringLiteral("125")) << 125 << QByteArray("1.25");
        // A number outside the offered scales is not rounded to a near one; 130 falls back to 100.
        QTest::newRow("not offered") << QVariant(QStringLiteral("130")) << 100 << QByteArray();
        QTest::newRow("not a number") << QVariant(QStringLiteral("big")) << 100 << QByteArray();
    }
    // The interface scale, the palette and the window's geometry come back as stored.
    void lookReadBack() {
        QFETCH(QVariant, scale);
        QFETCH(int, percent);
        QFETCH(QByteArray, factor);
        {
            QSettings raw(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Orvanta"));
            raw.clear();
            if (scale.isValid())
                raw.setValue(QStringLiteral("InterfaceScale"), scale);
        }
        QCOMPARE(StoredSettings().scalePercent(), percent);
        QCOMPARE(scaleFactorText(StoredSettings().scalePercent()), factor);
        QCOMPARE(StoredSettings().palette(), StoredSettings::Palette::Light);
        StoredSettings().setPalette(StoredSettings::Palette::Daylight);
        QCOMPARE(StoredSettings().palette(), StoredSettings::Palette::Daylight);
        // The length is given because the bytes include a zero: without it the array would end
        // there, and the test would no longer show that such bytes survive storing.
        const QByteArray geometry("\x01\xD9\xD0\xCB\x00\x03", 6);
        StoredSettings().setWindowGeometry(geometry);
        QCOMPARE(StoredSettings().windowGeometry(), geometry);
        StoredSettings().setScalePercent(175);
        QCOMPARE(StoredSettings().scalePercent(), 175);
    }

    void newEventFileName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::newRow("plain") << "Spring cup"
                               << "Spring cup.riridur";
        QTest::newRow("Cyrillic") << "Кубок весны"
                                  << "Кубок весны.riridur";
        // Blanks at the ends go, and each run inside becomes a single one.
        QTest::newRow("blanks squeezed") << "  Night   sprint "
                                         << "Night sprint.riridur";
        // Each of the nine forbidden characters becomes one underscore, so the letters around them
        // stay apart.
        QTest::newRow("forbidden characters") << "A/B\\C:D*E?F\"G<H>I|J"
                                              << "A_B_C_D_E_F_G_H_I_J.riridur";
        // The dots go before the extension is added, so the result is not "Cup 2027....riridur".
        QTest::newRow("dots at the end") << "Cup 2027..."
                                         << "Cup 2027.riridur";
        // A name with nothing usable gives an empty result, not a bare ".riridur".
        QTest::newRow("nothing left") << " . "
                                      << "";
    }
    void newEventFileName() {
        QFETCH(QString, name);
        QFETCH(QString, file);
        QCOMPARE(NewEvent::fileName(name), file);
    }

    void newEventProblems() {
        QTemporaryDir dir;
        // Opening for writing creates the file, which the last check below needs to find on disk.
        QFile taken(dir.filePath(QStringLiteral("Cup.riridur")));
        QVERIFY(taken.open(QIODevice::WriteOnly));
        using P = NewEvent::Problem;
        QCOMPARE(NewEvent::check({QStringLiteral("Night"), dir.path(), 1}), P::None);
        QCOMPARE(NewEvent::path({QStringLiteral("Night"), dir.path(), 1}),
                 dir.filePath(QStringLiteral("Night.riridur")));
        QCOMPARE(NewEvent::check({QStringLiteral(" "), dir.path(), 1}), P::NoName);
        // "gone" is never created in the temporary folder; a missing folder and an empty folder
        // path report the same problem.
        QCOMPARE(NewEvent::check({QStringLiteral("Night"), dir.filePath("gone"), 1}), P::NoFolder);
        QCOMPARE(NewEvent::check({QStringLiteral("Night"), QString(), 1}), P::NoFolder);
        // The name "Cup" clashes with Cup.riridur, so the check compares the finished file name,
        // extension included.
        QCOMPARE(NewEvent::check({QStringLiteral("Cup"), dir.path(), 1}), P::Exists);
    }
};

// Makes a QCoreApplication only, so these tests run without a display; a test that needs widgets
// cannot go in this class.
QTEST_GUILESS_MAIN(TestAppLogic)
#include "test_applogic.moc"
