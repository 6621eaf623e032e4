#include "journalformat.h"

#include <QTest>

using namespace JournalFormat;

class TestJournalFormat : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void writeThenRead_data() {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("payload");
        QTest::newRow("plain") << QStringList{"Ivanov", " ", "M21"} << "Ivanov\t \tM21";
        QTest::newRow("quote inside") << QStringList{"O\"Neil", "x"} << "\"O\"\"Neil\"\tx";
        QTest::newRow("tab inside") << QStringList{"a\tb"} << "\"a\tb\"";
        QTest::newRow("leading quote") << QStringList{"\"Spring\" cup"} << "\"\"\"Spring\"\" cup\"";
        QTest::newRow("trailing empty") << QStringList{" ", ""} << " \t";
        QTest::newRow("empties") << QStringList{"", "", ""} << "\t\t";
        QTest::newRow("one empty text") << QStringList{""} << "\"\"";
        QTest::newRow("no texts") << QStringList{} << "";
    }
    void writeThenRead() {
        QFETCH(QStringList, texts);
        QFETCH(QString, payload);
        QCOMPARE(JoinFields(texts), payload);
        QCOMPARE(ReadFields(payload), texts);
        QString appended = QStringLiteral("key\t");
        QVERIFY(AppendFields(appended, texts)); // says the texts read back as they were
        QCOMPARE(appended, QStringLiteral("key\t") + payload);
    }

    // The direct UTF-8 writer of compactions must give the bytes of the text writer.
    void utf8WriterMatchesTextWriter_data() {
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("plain") << QStringList{"Иванов", " ", "M21", ""};
        QTest::newRow("quotes and tabs") << QStringList{"O\"Neil", "a\tb", "\"x\""};
        QTest::newRow("line breaks") << QStringList{"a\r\nb", "\n", "c\rd\"e"};
        QTest::newRow("one empty text") << QStringList{""};
        QTest::newRow("no texts") << QStringList{};
        QTest::newRow("outside the BMP") << QStringList{QString::fromUcs4(U"\U0001F600 ok")};
        QTest::newRow("lone surrogates")
            << QStringList{QString(QChar(0xD800)) + u'x', u'y' + QString(QChar(0xDC00))};
        QTest::newRow("three-byte") << QStringList{QStringLiteral("€ №")};
    }
    void utf8WriterMatchesTextWriter() {
        QFETCH(QStringList, texts);
        QByteArray direct("key\t");
        AppendFieldsUtf8(direct, texts);
        QCOMPARE(direct, QByteArray("key\t") + JoinFields(texts).toUtf8());
    }

    // Payloads no writer makes; the reader must still give sensible texts.
    void readOddPayloads_data() {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("unclosed quote") << "\"abc\td" << QStringList{"abc\td"};
        QTest::newRow("text after closing quote") << "\"ab\"c\td" << QStringList{"abc", "d"};
        QTest::newRow("lone quote") << "\"" << QStringList{""};
        QTest::newRow("quote not first") << "a\"b\tc" << QStringList{"a\"b", "c"};
    }
    void readOddPayloads() {
        QFETCH(QString, payload);
        QFETCH(QStringList, texts);
        QCOMPARE(ReadFields(payload), texts);
    }

    // The pool must give back exactly the text read, whatever else shares its slot.
    void pooledTextsStayExact() {
        TextPool pool;
        QStringList first;
        for (int i = 0; i < 70000; ++i) // far more texts than slots: collisions happen
            first << ReadFields(QStringLiteral("M%1\tclub %2").arg(i).arg(i % 7), &pool).at(0);
        for (int i = 0; i < 70000; ++i)
            QCOMPARE(first[i], QStringLiteral("M%1").arg(i));
        const QStringList a = ReadFields(u"M21\tАзимут", &pool);
        const QStringList b = ReadFields(u"M21\tАзимут", &pool);
        QCOMPARE(a, b);
        QCOMPARE(a[1].constData(), b[1].constData()); // one string for both records
        QVERIFY(ReadFields(u"M21\tАзимут").at(1).constData() != a[1].constData());
    }

    void lineBreaksBecomeSpaces() {
        QCOMPARE(JoinFields({"a\r\nb", "c\nd\re"}), QStringLiteral("a b\tc d e"));
        QCOMPARE(JoinFields({"x\"\r\ny"}), QStringLiteral("\"x\"\" y\""));
        QString out;
        QVERIFY(!AppendFields(out, {"plain", "x\"\r\ny"}));
        QVERIFY(!AppendFields(out, {"\n"}));
        QCOMPARE(OneLine("t1\r\nt2"), QStringLiteral("t1 t2"));
    }

    void splitLine() {
        QStringView key;
        QStringView payload;
        QVERIFY(SplitLine(u"c000001\ta\tb", key, payload));
        QCOMPARE(key, u"c000001");
        QCOMPARE(payload, u"a\tb");
        QVERIFY(SplitLine(u"c000001\t", key, payload));
        QVERIFY(payload.isEmpty());
        QVERIFY(!SplitLine(u"no tab here", key, payload));
        QVERIFY(!SplitLine(u"\tempty key", key, payload));
        QVERIFY(!SplitLine(u"", key, payload));
    }

    void splitLines_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<QByteArray>>("lines");
        QTest::addColumn<QByteArray>("tail");
        using L = QList<QByteArray>;
        QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << L{"a", "b"} << QByteArray();
        QTest::newRow("mixed") << QByteArray("a\nb\rc\r\nd") << L{"a", "b", "c"} << QByteArray("d");
        QTest::newRow("empty lines") << QByteArray("\r\n\n") << L{"", ""} << QByteArray();
        QTest::newRow("cr at end") << QByteArray("a\r") << L{"a"} << QByteArray();
        QTest::newRow("no line end") << QByteArray("partial") << L{} << QByteArray("partial");
        QTest::newRow("nothing") << QByteArray() << L{} << QByteArray();
    }
    void splitLines() {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<QByteArray>, lines);
        QFETCH(QByteArray, tail);
        const SplitBytes split = SplitLines(bytes);
        QList<QByteArray> got;
        for (const QByteArrayView line : split.lines)
            got << line.toByteArray();
        QCOMPARE(got, lines);
        QCOMPARE(split.tail.toByteArray(), tail);
        QCOMPARE(split.completeLength, bytes.size() - tail.size());
    }

    void utf8Validity_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("valid");
        QTest::newRow("ascii") << QByteArray("abc\t ") << true;
        QTest::newRow("cyrillic") << QString("Иванов ё").toUtf8() << true;
        QTest::newRow("four bytes") << QByteArray("\xF0\x9F\x98\x80") << true;
        QTest::newRow("1251 text") << QByteArray("\xC8\xE2\xE0\xED\xEE\xE2") << false;
        QTest::newRow("overlong") << QByteArray("\xC0\x80") << false;
        QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << false;
        QTest::newRow("cut short") << QByteArray("ab\xD0") << false;
        QTest::newRow("above U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << false;
        QTest::newRow("stray continuation") << QByteArray("a\x80") << false;
        // Long ASCII runs are checked by words: a bad byte anywhere in or after one.
        QTest::newRow("long ascii, valid")
            << (QByteArray(21, 'a') + QString("ж").toUtf8() + QByteArray(9, 'b')) << true;
        QTest::newRow("bad byte inside a word") << QByteArray("abcdefg\x80hijklmnopq") << false;
        QTest::newRow("bad byte after words") << (QByteArray(16, 'a') + "\xFF" + "xyz") << false;
        QTest::newRow("cut short after words") << (QByteArray(16, 'a') + "\xD0") << false;
    }
    void utf8Validity() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, valid);
        QCOMPARE(IsValidUtf8(bytes), valid);
        // Agree with Qt's decoder: valid bytes survive a decode and encode unchanged.
        QCOMPARE(QString::fromUtf8(bytes).toUtf8() == bytes, valid);
    }
};

QTEST_GUILESS_MAIN(TestJournalFormat)
#include "test_journalformat.moc"
