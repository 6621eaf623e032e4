/*
 * Checks a format of one record per line, made of a key, a TAB and quoted fields, together with
 * its reader, its UTF-8 writers and its byte-level line splitter. The tests build on one another:
 * the QString writer is held to literal payloads, the direct UTF-8 writers are then compared with
 * that writer passed through Qt's encoder, and the bulk writer with the direct ones. A wrong
 * literal payload rule would therefore show first in the earliest test. The tests share no state,
 * as each creates its own buffers, writer or pool.
 */
#include "journalformat.h"
#include "utf8lines.h"

#include <QStringEncoder>
#include <QTest>

using namespace JournalFormat;

// Qt Test calls the private slots in order of declaration and, for a slot with a _data partner,
// runs it once for each row of that table. The column names and types in the table must match the
// QFETCH lines, or the fetch fails at run time.
class TestJournalFormat : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A field holding a TAB or a quote is wrapped in quotes and its inner quotes are doubled, so
    // O"Neil becomes "O""Neil". Other fields are written bare, even a single space.
    void writeThenRead_data() {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("payload");
        QTest::newRow("plain") << QStringList{"Ivanov", " ", "M21"} << "Ivanov\t \tM21";
        QTest::newRow("quote inside") << QStringList{"O\"Neil", "x"} << "\"O\"\"Neil\"\tx";
        QTest::newRow("tab inside") << QStringList{"a\tb"} << "\"a\tb\"";
        QTest::newRow("leading quote") << QStringList{"\"Spring\" cup"} << "\"\"\"Spring\"\" cup\"";
        QTest::newRow("trailing empty") << QStringList{" ", ""} << " \t";
        // TABs separate fields rather than end them, so three empty fields give two TABs.
        QTest::newRow("empties") << QStringList{"", "", ""} << "\t\t";
        // A single empty field has to be written as two quotes, because an empty payload already
        // means no fields at all.
        QTest::newRow("one empty text") << QStringList{""} << "\"\"";
        QTest::newRow("no texts") << QStringList{} << "";
    }
    void writeThenRead() {
        QFETCH(QStringList, texts);
        QFETCH(QString, payload);
        QCOMPARE(JournalFormat::joinFields(texts), payload);
        QCOMPARE(JournalFormat::readFields(payload), texts);
        // Starting from a filled string shows that the writer appends and leaves the text before
        // it alone.
        QString appended = QStringLiteral("key\t");
        QVERIFY(appendFields(appended, texts)); // says the texts read back as they were
        QCOMPARE(appended, QStringLiteral("key\t") + payload);
    }

    // The direct UTF-8 writers give the bytes of Qt's encoder over the text the line writer makes
    // (the encoder sees the line end after it, so a high surrogate at the end is lone too).
    void utf8WritersMatchEncoder_data() {
        QTest::addColumn<QStringList>("texts");
        // Together these two units form U+1F600; either one without the other is not valid UTF-16,
        // and the rows below place them so that they meet or miss each other.
        const QString high(QChar(0xD83D));
        const QString low(QChar(0xDE00));
        QTest::newRow("ascii") << QStringList{"Ivanov", " ", "M21", "+7 912 345-67-89 10:42:00"};
        QTest::newRow("cyrillic") << QStringList{"Иванов", "Лесные тропы", "Свердловская область"};
        QTest::newRow("three-byte") << QStringList{"€ №", "→→→→→→→→→→"};
        QTest::newRow("surrogate pairs")
            << QStringList{QString::fromUcs4(U"\U0001F600 ok \U00010348")};
        QTest::newRow("lone high") << QStringList{high + "x", "y" + high, high};
        QTest::newRow("lone low") << QStringList{low + "x", "y" + low + "z"};
        // Only the second high unit pairs with the low one; the first must be treated as lone
        // without swallowing its neighbour.
        QTest::newRow("high high low") << QStringList{"a" + high + high + low + "b"};
        // The separator written between the two fields keeps the halves apart, so they must not be
        // joined into one four-byte character.
        QTest::newRow("pair split by a TAB") << QStringList{"a" + high, low + "b"};
        QTest::newRow("quote and TAB") << QStringList{"СК \"Юность\"", "a\tb", "\"", "\"\""};
        QTest::newRow("line breaks") << QStringList{"a\r\nb", "\n", "c\rd\"e", "\r\n\r\n"};
        QTest::newRow("empty texts") << QStringList{"", "", ""};
        QTest::newRow("one empty text") << QStringList{""};
        QTest::newRow("no texts") << QStringList{};
        QTest::newRow("long runs")
            << QStringList{QString(40, u'a'), QString(40, u'Ж'), QString(17, u'x') + "\"" + "Ж",
                           QString(20, u'Ж') + "\t" + QString(20, u'q')};
    }
    void utf8WritersMatchEncoder() {
        QFETCH(QStringList, texts);
        // The encoder is stateful and would hold back a high surrogate at the very end, waiting
        // for its partner. encode() also returns a lazy result, so it is turned into a QByteArray
        // within the same expression, while the temporary encoder still exists.
        const auto encoded = [](const QString &text) {
            return QByteArray(QStringEncoder(QStringEncoder::Utf8).encode(text + u'\n'));
        };
        QString payload;
        // This result is the reference for every writer below: it is false for the row with line
        // breaks, since those are changed on writing.
        const bool readsBack = appendFields(payload, texts);

        QByteArray direct;
        QCOMPARE(appendFieldsUtf8(direct, texts), readsBack);
        QCOMPARE(direct + '\n', encoded(payload));

        const QString key = QStringLiteral("c000042");
        QByteArray line;
        QCOMPARE(appendUtf8Line(line, key, texts), readsBack);
        // The newline added for the encoder is cut off again, because the line writer ends its
        // line with CR LF.
        QCOMPARE(line, encoded(key + u'\t' + payload).chopped(1) + "\r\n");

        QByteArray text("x");
        appendUtf8(text, payload);
        QCOMPARE(text + '\n', "x" + encoded(payload));

        // The bulk writer: the same line twice, the second copied from the first.
        Utf8Lines lines;
        QCOMPARE(lines.append(key, texts), readsBack);
        QCOMPARE(lines.append(key, texts), readsBack);
        QCOMPARE(lines.bytes(), line + line);
        Utf8Lines fields;
        // Without a key the bulk writer adds no line end either, so its bytes equal the bare
        // payload.
        QCOMPARE(fields.appendFields(texts), readsBack);
        QCOMPARE(fields.bytes(), direct);
    }

    // Lines sharing strings in other columns and other lines, beside equal texts in strings of
    // their own and a shorter text over the same characters: each line is the bytes the one-line
    // writer gives it, and a repeated text that was mended says so again.
    void utf8LinesShareRepeatedTexts() {
        const QString club = QStringLiteral("СК \"Юность\"");
        const QString year = QString::number(1990);
        const QString broken = QStringLiteral("Лесная\r\nтропа");
        // This has the same data address as club but only two characters, so an address alone
        // cannot identify a repeated text. fromRawData makes no copy, so the characters of club
        // must stay in place while it is used.
        const QString clubStart = QString::fromRawData(club.constData(), 2);
        const QList<QStringList> records = {
            {year, club, QStringLiteral(" "), year},
            {club, QString::number(1990), clubStart, broken},
            {broken, year, QString(club), QString()},
            {clubStart, club, QStringLiteral("М21")},
            {QString()},
        };
        Utf8Lines lines;
        QByteArray expected;
        for (qsizetype i = 0; i < records.size(); ++i) {
            const QString key = QStringLiteral("c%1").arg(i, 6, 10, QLatin1Char('0'));
            // The expected bytes grow over all records, while the returned flag speaks for the
            // current record only. Records 1 and 2 contain the text with a line break and give
            // false; 0, 3 and 4 give true.
            const bool readsBack = appendUtf8Line(expected, key, records[i]);
            QCOMPARE(lines.append(key, records[i]), readsBack);
            QCOMPARE(readsBack, !records[i].contains(broken));
        }
        QCOMPARE(lines.take(), expected);
        // Taken, the writer knows none of the texts: the bytes they were copied from are gone.
        QVERIFY(lines.append(QStringLiteral("c000009"), records[0]));
        // A fresh buffer is compared with everything the writer holds, so this also shows that
        // take() left no earlier lines behind.
        QByteArray again;
        appendUtf8Line(again, QStringLiteral("c000009"), records[0]);
        QCOMPARE(lines.bytes(), again);
    }

    // Every kind of unit at every place of texts up to three blocks of the wide writer long, in
    // ASCII and in Cyrillic surroundings.
    void utf8WriterAtEveryPosition() {
        const QList<QString> units = {"a",
                                      "Ж",
                                      "€",
                                      QString::fromUcs4(U"\U0001F600"),
                                      QString(QChar(0xD800)),
                                      QString(QChar(0xDC00)),
                                      "\t",
                                      "\"",
                                      "\r",
                                      "\n",
                                      " "};
        for (const QChar filler : {QChar(u'a'), QChar(u'Ж')}) {
            for (int length = 1; length <= 26; ++length) {
                for (int at = 0; at < length; ++at) {
                    for (const QString &unit : units) {
                        QString text(length, filler);
                        // One filler unit gives way to the tested one; a surrogate pair makes the
                        // text one unit longer, so 26 becomes 27.
                        text.replace(at, 1, unit);
                        QByteArray direct;
                        // The text is written twice so that its second copy starts at another
                        // offset in the output, after the TAB and whatever quoting the first
                        // needed.
                        appendFieldsUtf8(direct, {text, text});
                        Utf8Lines lines;
                        lines.appendFields({text, text});
                        const QByteArray expected(
                            QStringEncoder(QStringEncoder::Utf8)
                                .encode(JournalFormat::joinFields({text, text}) + u'\n'));
                        // A plain comparison keeps the 7722 cases quick, and the message names the
                        // failing one. The unit is printed as hex because it may be a control
                        // character or a lone surrogate.
                        if (direct + '\n' != expected || lines.bytes() != direct)
                            QFAIL(qPrintable(QStringLiteral("length %1, unit %2 at %3 in %4")
                                                 .arg(length)
                                                 .arg(unit[0].unicode(), 0, 16)
                                                 .arg(at)
                                                 .arg(filler)));
                    }
                }
            }
        }
    }

    // Payloads no writer makes; the reader must still give sensible texts.
    void readOddPayloads_data() {
        // These rows are checked by reading only, since writing the texts again would not give the
        // same payload: "abc" and "d" would come out with no quotes.
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QStringList>("texts");
        // Inside an open quote a TAB is ordinary text, so the field runs to the end of the
        // payload.
        QTest::newRow("unclosed quote") << "\"abc\td" << QStringList{"abc\td"};
        QTest::newRow("text after closing quote") << "\"ab\"c\td" << QStringList{"abc", "d"};
        QTest::newRow("lone quote") << "\"" << QStringList{""};
        // A quote opens a quoted field only as its first character; later in a bare field it is
        // kept as it stands.
        QTest::newRow("quote not first") << "a\"b\tc" << QStringList{"a\"b", "c"};
    }
    void readOddPayloads() {
        QFETCH(QString, payload);
        QFETCH(QStringList, texts);
        QCOMPARE(JournalFormat::readFields(payload), texts);
    }

    // The pool must give back exactly the text read, whatever else shares its slot.
    void pooledTextsStayExact() {
        TextPool pool;
        QStringList first;
        for (int i = 0; i < 70000; ++i) // far more texts than slots: collisions happen
            first << JournalFormat::readFields(QStringLiteral("M%1\tclub %2").arg(i).arg(i % 7),
                                               &pool)
                         .at(0);
        // Checked only after all texts have been read, so a string handed out early must survive
        // its slot being reused.
        for (int i = 0; i < 70000; ++i)
            QCOMPARE(first[i], QStringLiteral("M%1").arg(i));
        const QStringList a = JournalFormat::readFields(u"M21\tАзимут", &pool);
        const QStringList b = JournalFormat::readFields(u"M21\tАзимут", &pool);
        QCOMPARE(a, b);
        // Comparing the data pointers shows shared storage, which equal contents alone would not.
        QCOMPARE(a[1].constData(), b[1].constData()); // one string for both records
        QVERIFY(JournalFormat::readFields(u"M21\tАзимут").at(1).constData() != a[1].constData());
    }

    // CR LF counts as one break and gives one space, while a lone CR or LF gives one each. The
    // change comes along with quoting, so a field may need both.
    void lineBreaksBecomeSpaces() {
        QCOMPARE(JournalFormat::joinFields({"a\r\nb", "c\nd\re"}), QStringLiteral("a b\tc d e"));
        QCOMPARE(JournalFormat::joinFields({"x\"\r\ny"}), QStringLiteral("\"x\"\" y\""));
        QString out;
        QVERIFY(!appendFields(out, {"plain", "x\"\r\ny"}));
        QVERIFY(!appendFields(out, {"\n"}));
        QCOMPARE(JournalFormat::oneLine("t1\r\nt2"), QStringLiteral("t1 t2"));
    }

    // The split is at the first TAB, and later TABs stay in the payload. The payload may be empty,
    // but the key may not.
    void splitLine() {
        QStringView key;
        QStringView payload;
        QVERIFY(JournalFormat::splitLine(u"c000001\ta\tb", key, payload));
        QCOMPARE(key, u"c000001");
        QCOMPARE(payload, u"a\tb");
        QVERIFY(JournalFormat::splitLine(u"c000001\t", key, payload));
        QVERIFY(payload.isEmpty());
        QVERIFY(!JournalFormat::splitLine(u"no tab here", key, payload));
        QVERIFY(!JournalFormat::splitLine(u"\tempty key", key, payload));
        QVERIFY(!JournalFormat::splitLine(u"", key, payload));
    }

    void splitLines_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<QByteArray>>("lines");
        QTest::addColumn<QByteArray>("tail");
        using L = QList<QByteArray>;
        QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << L{"a", "b"} << QByteArray();
        QTest::newRow("mixed") << QByteArray("a\nb\rc\r\nd") << L{"a", "b", "c"} << QByteArray("d");
        QTest::newRow("empty lines") << QByteArray("\r\n\n") << L{"", ""} << QByteArray();
        // A CR as the last byte already completes its line, although an LF might follow in later
        // bytes.
        QTest::newRow("cr at end") << QByteArray("a\r") << L{"a"} << QByteArray();
        QTest::newRow("no line end") << QByteArray("partial") << L{} << QByteArray("partial");
        QTest::newRow("nothing") << QByteArray() << L{} << QByteArray();
    }
    void splitLines() {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<QByteArray>, lines);
        QFETCH(QByteArray, tail);
        const SplitBytes split = JournalFormat::splitLines(bytes);
        QList<QByteArray> got;
        for (const QByteArrayView line : split.lines)
            got << line.toByteArray();
        QCOMPARE(got, lines);
        QCOMPARE(split.tail.toByteArray(), tail);
        // The complete length includes the line ends: the mixed row has 8 bytes and a tail of 1,
        // which leaves 7.
        QCOMPARE(split.completeLength, bytes.size() - tail.size());
    }

    void utf8Validity_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("valid");
        QTest::newRow("ascii") << QByteArray("abc\t ") << true;
        QTest::newRow("cyrillic") << QString("Иванов ё").toUtf8() << true;
        QTest::newRow("four bytes") << QByteArray("\xF0\x9F\x98\x80") << true;
        // 0xC8 announces one continuation byte, but 0xE2 is itself a lead byte.
        QTest::newRow("1251 text") << QByteArray("\xC8\xE2\xE0\xED\xEE\xE2") << false;
        QTest::newRow("overlong") << QByteArray("\xC0\x80") << false;
        QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << false;
        QTest::newRow("cut short") << QByteArray("ab\xD0") << false;
        // These bytes would decode to 0x110000, one past the last code point.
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
        QCOMPARE(isValidUtf8(bytes), valid);
        // Agree with Qt's decoder: valid bytes survive a decode and encode unchanged.
        QCOMPARE(QString::fromUtf8(bytes).toUtf8() == bytes, valid);
    }
};

QTEST_GUILESS_MAIN(TestJournalFormat)
#include "test_journalformat.moc"
