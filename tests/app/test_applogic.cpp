#include "localfolder.h"
#include "storedsettings.h"
#include "translationtable.h"

#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include "testhome.h"

class TestAppLogic : public QObject {
    Q_OBJECT
    TestHome m_home;

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_home.enter());
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void lookup_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("expected");
        QTest::newRow("exact") << "Total"
                               << "Итого";
        QTest::newRow("other case") << "IMPOSSIBLE operation"
                                    << "Нельзя";
        QTest::newRow("first match wins") << "Add"
                                          << "Добавить";
        QTest::newRow("text after first = kept") << "Index"
                                                 << "a=b";
        QTest::newRow("empty right side") << "Anywhere"
                                          << "";
        QTest::newRow("cyrillic key, other case") << "класс"
                                                  << "Class";
        QTest::newRow("no line") << "Missing"
                                 << "";
        QTest::newRow("line without = matches nothing") << "Lonely"
                                                        << "";
    }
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
        QTest::newRow("one place") << "The file \"a b.riridur\" is in use."
                                   << "Файл \"a b.riridur\" занят.";
        QTest::newRow("places in another order") << "Cannot open x: no access"
                                                 << "no access: не открыть x";
        QTest::newRow("other case") << "cannot OPEN x: y"
                                    << "y: не открыть x";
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

    void readsEncodings_data() {
        QTest::addColumn<QByteArray>("bytes");
        const QString text = QStringLiteral("Total=Итого\r\nAdd=Добавить\rIndex=№\n");
        QTest::newRow("utf-8 with mark") << QByteArray("\xEF\xBB\xBF") + text.toUtf8();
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
        file.close();
        const auto lines = LocalFolder({dir.path()}).readLines(QStringLiteral("Strings.txt"));
        QVERIFY(lines.has_value());
        QCOMPARE(*lines, QStringList({QStringLiteral("Total=Итого"), QStringLiteral("Add=Добавить"),
                                      QStringLiteral("Index=№")}));
    }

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
        QVERIFY(!local.readLines(QStringLiteral("Strings.txt")).has_value());
    }

    void storedPage_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("page");
        QTest::newRow("missing") << QVariant() << 2;
        QTest::newRow("number") << QVariant(QStringLiteral("6")) << 6;
        QTest::newRow("not a number") << QVariant(QStringLiteral("5x")) << 2;
        QTest::newRow("empty") << QVariant(QString()) << 2;
    }
    void storedPage() {
        QFETCH(QVariant, stored);
        QFETCH(int, page);
        {
            QSettings raw(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Orvanta"));
            raw.clear();
            if (stored.isValid())
                raw.setValue(QStringLiteral("Page"), stored);
        }
        QCOMPARE(StoredSettings().page(), page);
    }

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

        QSettings raw(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Orvanta"));
        QCOMPARE(raw.value(QStringLiteral("Page")).toString(), QStringLiteral("7"));
        QVERIFY(raw.fileName().endsWith(QLatin1String("Orvanta.conf")));
    }
};

QTEST_GUILESS_MAIN(TestAppLogic)
#include "test_applogic.moc"
