// Text tables of the clipboard and of CSV files: splitting, writing, encodings, files.
#include "texttable.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using TextTable::Encoding;
using TextTable::Rows;
using TextTable::Source;

// Both types are column types of the data tables, and QtTest carries column values in QVariant.
// The macro specialises a global template, so it has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Source)
Q_DECLARE_METATYPE(Encoding)

namespace {

const QChar Tab = TextTable::ClipboardSeparator;
const QChar Semicolon = TextTable::CsvSeparator;

// Gives two bytes per UTF-16 code unit and no byte order mark, so callers put FF FE or FE FF in
// front themselves. Ё, U+0401, becomes 01 04 in little endian and 04 01 in big endian.
QByteArray utf16Bytes(const QString &text, bool bigEndian) {
    QByteArray out;
    for (const QChar c : text) {
        const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    }
    return out;
}

const QByteArray Bom = "\xEF\xBB\xBF";

// Longer than the text the reader shares repeated fields in: `row` many times, then `last`.
QByteArray longText(const QByteArray &row, const QByteArray &last) {
    QByteArray text;
    // Whole rows only, so the result without `last` is at least 70000 bytes and less than one row
    // longer. An empty `row` would never end the loop.
    while (text.size() < 70000)
        text += row;
    return text + last;
}

} // namespace

// QtTest runs each private slot as a test. A slot with a `_data` partner runs once per row of that
// table, and QFETCH picks the row's values by column name.
class TestTextTable : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The values streamed into a row must follow the order and exact types of the columns: text,
    // source, expected rows.
    void read_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Source>("source");
        QTest::addColumn<Rows>("rows");
        const Source clip = Source::Clipboard, file = Source::File;
        // No text gives no rows at all, while a lone pair of quotes, further down, gives one row
        // with one empty field.
        QTest::newRow("empty text") << QString() << clip << Rows{};
        QTest::newRow("fields, spaces kept")
            << QStringLiteral(" a \t b\r\n") << clip << Rows{{" a ", " b"}};
        QTest::newRow("separator at the end: one more empty field")
            << QStringLiteral("a\tb\t\r\n") << clip << Rows{{"a", "b", ""}};
        QTest::newRow("only a separator: two empty fields")
            << QStringLiteral("\t") << clip << Rows{{"", ""}};
        // The middle row is `{}`, not `{""}`: a blank line has no fields, and the writer has to
        // keep that difference too.
        QTest::newRow("empty line between rows is a row without fields")
            << QStringLiteral("a\r\n\r\nb\r\n") << clip << Rows{{"a"}, {}, {"b"}};
        QTest::newRow("closing line break gives no extra row")
            << QStringLiteral("a\r\nb\r\n") << clip << Rows{{"a"}, {"b"}};
        QTest::newRow("an empty last line before the closing break stays")
            << QStringLiteral("a\r\n\r\n") << clip << Rows{{"a"}, {}};
        QTest::newRow("rows of different lengths")
            << QStringLiteral("a\tb\tc\r\nd") << clip << Rows{{"a", "b", "c"}, {"d"}};
        QTest::newRow("quoted field holding the separator, then a number")
            << QStringLiteral("\"Nord; Süd\";5\r\n") << file << Rows{{"Nord; Süd", "5"}};
        QTest::newRow("doubled quotes inside a quoted field")
            << QStringLiteral("\"say \"\"hi\"\"\";2") << file << Rows{{"say \"hi\"", "2"}};
        QTest::newRow("quote not at a field start is text")
            << QStringLiteral("5\" disk;x") << file << Rows{{"5\" disk", "x"}};
        // The closing quote ends the field as a separator would, so `cd` becomes a field of its
        // own and nothing is lost.
        QTest::newRow("text after a closing quote starts the next field")
            << QStringLiteral("\"ab\"cd;e") << file << Rows{{"ab", "cd", "e"}};
        // With no closing quote the separator in `abc;def` is plain text, but the damage stops at
        // the line end: `x;y` splits normally.
        QTest::newRow("unclosed quote takes the rest of its line")
            << QStringLiteral("\"abc;def\r\nx;y") << file << Rows{{"abc;def"}, {"x", "y"}};
        QTest::newRow("clipboard: lone LF and CR stay in their field")
            << QStringLiteral("a\nb\tc\rd\r\ne") << clip << Rows{{"a\nb", "c\rd"}, {"e"}};
        QTest::newRow("file: lone LF and lone CR end rows")
            << QStringLiteral("a;b\nc;d\re\r\n") << file << Rows{{"a", "b"}, {"c", "d"}, {"e"}};
        QTest::newRow("file: line break inside a quoted cell stays in it")
            << QStringLiteral("\"l1\nl2\";x\n") << file << Rows{{"l1\nl2", "x"}};
        QTest::newRow("clipboard: CR LF inside a quoted cell stays in it")
            << QStringLiteral("\"l1\r\nl2\"\tx\r\ny") << clip << Rows{{"l1\r\nl2", "x"}, {"y"}};
        QTest::newRow("TAB is no separator in a CSV file")
            << QStringLiteral("a\tb;c") << file << Rows{{"a\tb", "c"}};
        QTest::newRow("quoted empty field") << QStringLiteral("\"\"") << file << Rows{{""}};
        // Pairing the quote before `a` with the one before `b` would make a field with a line
        // break in it. The expected rows keep each quote to its own line, unlike `"l1\nl2";x`
        // above, where a separator follows the second quote.
        QTest::newRow("stray quotes at line starts stay on their lines")
            << QStringLiteral("\"a\n\"b\n\"c") << file << Rows{{"a"}, {"b"}, {"c"}};
        // A quote never closed must not change how a later field's quotes pair.
        QTest::newRow("after an unclosed quote, a row beginning with two quotes")
            << QStringLiteral("\"abc;1\r\n\"\";2\r\n\"\"\"\";b\r\n") << file
            << Rows{{"abc;1"}, {"", "2"}, {"\"", "b"}};
        QTest::newRow("after an unclosed quote, a doubled quote in an unclosed field")
            << QStringLiteral("\"a\r\n\"\"\"x\r\n") << file << Rows{{"a"}, {"\"x"}};
        QTest::newRow("stray quote on the clipboard")
            << QStringLiteral("\"a\tb\r\n\"c\"d\r\n") << clip << Rows{{"a\tb"}, {"c", "d"}};
    }
    void read() {
        QFETCH(QString, text);
        QFETCH(Source, source);
        QFETCH(Rows, rows);
        const QChar separator = source == Source::File ? Semicolon : Tab;
        // QCOMPARE uses `==`, under which a null QString equals an empty one, so a missing field
        // shows up as a different row length and not as a different value.
        QCOMPARE(TextTable::Read(text, separator, source), rows);
    }

    void writeLeavesPlainFieldsAlone() {
        // The semicolon needs no quotes while TAB separates. A row without fields becomes a bare
        // CR LF, and the last row gets its line break as well.
        QCOMPARE(TextTable::Write({{" a b ", "Ёж", "x;y"}, {}, {"c"}}, Tab),
                 QStringLiteral(" a b \tЁж\tx;y\r\n\r\nc\r\n"));
        // Here the roles swap: TAB stays plain, while the separator, a quote or a line break puts
        // the field in quotes, with inner quotes doubled.
        QCOMPARE(TextTable::Write({{"a\tb", "Nord; Süd", "say \"hi\"", "l1\nl2"}}, Semicolon),
                 QStringLiteral("a\tb;\"Nord; Süd\";\"say \"\"hi\"\"\";\"l1\nl2\"\r\n"));
        QCOMPARE(TextTable::WriteField(QStringLiteral("a\tb"), Tab), QStringLiteral("\"a\tb\""));
    }

    // Every awkward value, alone, among others and at the ends of a row, reads back as written.
    void writtenValuesReadBack_data() {
        QTest::addColumn<QString>("value");
        // The row names spell out CR and LF so that the test log stays on one line; the value
        // itself keeps the real characters.
        for (const char *v : {"Nord; Süd", "a\tb", "\"", "say \"hi\"", "\"open", "close\"",
                              "l1\r\nl2", "l1\nl2", "l1\rl2", "\r\n", "", " ", "x;", ";", "\t"})
            QTest::newRow(QByteArray(v).replace('\r', "<CR>").replace('\n', "<LF>").constData())
                << QString::fromUtf8(v);
    }
    void writtenValuesReadBack() {
        QFETCH(QString, value);
        // The trailing row `a` shows that a value does not swallow what follows it. With an empty
        // value the first row is `{""}`, which must not be written as a blank line, because that
        // reads back as a row without fields.
        const Rows rows = {{value}, {value, QStringLiteral("next"), value}, {QStringLiteral("a")}};
        QCOMPARE(TextTable::Read(TextTable::Write(rows, Tab), Tab, Source::Clipboard), rows);
        QCOMPARE(TextTable::Read(TextTable::Write(rows, Semicolon), Semicolon, Source::File), rows);
    }

    void decode_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Encoding>("encoding");
        // Holds both Cyrillic and `ü`. Windows-1251 has no `ü`, so this text suits only the
        // Unicode rows, and the code page row below brings its own.
        const QString text = QStringLiteral("Ёжиков;Süd\r\n");
        QTest::newRow("UTF-8 mark") << "\xEF\xBB\xBF" + text.toUtf8() << text << Encoding::Utf8;
        QTest::newRow("UTF-16 LE mark")
            << "\xFF\xFE" + utf16Bytes(text, false) << text << Encoding::Utf16LE;
        QTest::newRow("UTF-16 BE mark")
            << "\xFE\xFF" + utf16Bytes(text, true) << text << Encoding::Utf16BE;
        QTest::newRow("UTF-8 without mark") << text.toUtf8() << text << Encoding::Utf8;
        // Three marks stand before the text, and none of them may reach the decoded text.
        QTest::newRow("UTF-8 mark written twice")
            << "\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBF" + text.toUtf8() << text << Encoding::Utf8;
        // ASCII bytes are the same in UTF-8 and in Windows-1251; the expected answer for such a
        // tie is UTF-8.
        QTest::newRow("plain ASCII")
            << QByteArray("a;b") << QStringLiteral("a;b") << Encoding::Utf8;
        // "Ёжиков;№1" in Windows-1251: not UTF-8.
        QTest::newRow("Windows-1251") << QByteArray("\xA8\xE6\xE8\xEA\xEE\xE2;\xB9\x31")
                                      << QStringLiteral("Ёжиков;№1") << Encoding::CodePage1251;
    }
    void decode() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(Encoding, encoding);
        const TextTable::Decoded decoded = TextTable::Decode(bytes);
        QCOMPARE(decoded.text, text);
        QCOMPARE(decoded.encoding, encoding);
        // Written in the encoding read, it reads back the same.
        const TextTable::Decoded again = TextTable::Decode(TextTable::Encode(text, encoding));
        // Only text and encoding are compared, not bytes: `a;b` read without a mark is encoded
        // with one, so its bytes differ from the input.
        QCOMPARE(again.text, text);
        QCOMPARE(again.encoding, encoding);
    }

    // Bytes split as they stand give what splitting their decoded text gives, for every
    // separator and row-end rule, and the same encoding.
    void bytesReadAsTheirDecodedText_data() {
        // The table has no expected rows: the test takes them from Decode followed by Read, so any
        // bytes can be added here, broken ones included.
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray quoted =
            "\"a;b\";\"say \"\"hi\"\"\";\"l1\r\nl2\";\"x\ry\";\"p\nq\";\"t\tu\"\r\n";
        QTest::newRow("empty file") << QByteArray();
        // The literal is cut before `d` because a hex escape takes every hex digit that follows,
        // and `\xBCd` would be read as one escape. The cuts before `21` further down have the same
        // reason.
        QTest::newRow("UTF-8 mark") << Bom + "\xD0\x81\xD0\xB6;S\xC3\xBC"
                                             "d\r\nb;c\r\n";
        QTest::newRow("UTF-8 mark twice") << Bom + Bom + "a;b\r\n";
        QTest::newRow("only marks") << Bom + Bom;
        // Only marks at the very start are dropped. Later ones, even at the start of a row or
        // inside quotes, are part of the field.
        QTest::newRow("a mark inside fields stays")
            << Bom + "a;" + Bom + "b\r\n" + Bom + "c;\"" + Bom + "d\"";
        QTest::newRow("UTF-8 without mark, quoted club")
            << QByteArray("\xD0\x81\xD0\xB6;\"\xD0\xA1\xD0\x9A \"\"\xD0\xAE\"\"\";5\r\n");
        QTest::newRow("marked but not UTF-8") << Bom + "a;\xFF;b\xD0\r\n\xE0\x80";
        // The last byte, 98, is the one that Windows-1251 leaves unassigned, so both paths have to
        // agree on what it becomes.
        QTest::newRow("Windows-1251")
            << QByteArray("\xA8\xE6\xE8\xEA\xEE\xE2;\"\xB9\"\"1\"\r\n\xE0;\xE1\x98");
        QTest::newRow("UTF-16 LE mark")
            << "\xFF\xFE" + utf16Bytes(QStringLiteral("a;б\r\nc"), false);
        QTest::newRow("UTF-16 BE mark")
            << "\xFE\xFF" + utf16Bytes(QStringLiteral("a;б\r\nc"), true);
        QTest::newRow("quoted separators, quotes and line breaks") << quoted;
        QTest::newRow("unclosed quote") << QByteArray("\"abc;d\"\"ef\r\nx;y\r\n\"z");
        QTest::newRow("stray quotes at line starts") << QByteArray("\"a\n\"b\r\n\"c\"d\n\"");
        QTest::newRow("two quotes after an unclosed one")
            << QByteArray("\"abc;1\r\n\"\";2\r\n\"\"\"\";b\r\n");
        // By the rules of `read_data` a file gives six rows here: `a`, two empty ones, `b`, two
        // empty ones. On the clipboard only CR LF ends a row, which gives four: `a`, an empty one,
        // LF `b` CR, and LF.
        QTest::newRow("empty lines") << QByteArray("a\r\n\r\n\nb\r\r\n\n");
        QTest::newRow("trailing separators") << QByteArray("a;b;\r\nc;\t\r\n;");
        QTest::newRow("no final line break") << QByteArray("a;b\r\nc\td");
        QTest::newRow("lone CR and LF in plain fields") << QByteArray("a\nb;c\rd\r\ne\r");
        // Letters of two and four bytes right before a separator, a quote and a line end.
        QTest::newRow("letters before separators and quotes")
            << QByteArray("\xD0\xB6;\"\xD0\xB6\"\"\xD0\xB6\";\xD0\xB6\"\xD0\xB6\r\n"
                          "\xF0\x9F\x98\x80;\"\xF0\x9F\x98\x80\"\r\n\xE2\x82\xAC");
        // An overlong form of `/`, a surrogate half and a code point above U+10FFFF: each has the
        // shape of UTF-8, but strict UTF-8 forbids it.
        QTest::newRow("overlong and surrogate bytes")
            << QByteArray("a;\xC0\xAF;\xED\xA0\x80;\xF4\x90\x80\x80");
        QTest::newRow("cut letter at the end") << QByteArray("a;\xD0");
        // Long enough for shared texts.
        QTest::newRow("long: unique and repeated columns") << longText("1;\xD0\x9C"
                                                                       "21;x\r\n12;\xD0\x96"
                                                                       "21;yy\r\n123;\xD0\x9C"
                                                                       "21;\"x\"\r\n",
                                                                       "9");
        // The bytes that are not UTF-8 come after some 70000 valid ones. Rows split before that
        // point must still come out in the encoding that Decode picks for the whole, where D0 9C
        // may no longer be one letter.
        QTest::newRow("long: not UTF-8 near the end") << longText("\xD0\x9C"
                                                                  "21;\xD0\xB6;club\r\n",
                                                                  "\xE0;\xE1\r\n");
        QTest::newRow("long: marked, not UTF-8 near the end")
            << Bom + longText("\xD0\x9C"
                              "21;\xD0\xB6;club\r\n",
                              "\xE0;\xE1\r\n");
    }
    void bytesReadAsTheirDecodedText() {
        QFETCH(QByteArray, bytes);
        const TextTable::Decoded decoded = TextTable::Decode(bytes);
        // `ж` is a separator outside ASCII: two bytes in UTF-8, one in Windows-1251, so comparing
        // single bytes is not enough to find it. Each separator is tried with both sources, since
        // row ends depend on the source and not on the separator.
        for (const QChar separator : {Semicolon, Tab, QChar(u'ж')}) {
            for (const Source source : {Source::File, Source::Clipboard}) {
                const TextTable::BytesRows read = TextTable::ReadBytes(bytes, separator, source);
                QCOMPARE(read.rows, TextTable::Read(decoded.text, separator, source));
                QCOMPARE(read.encoding, decoded.encoding);
            }
        }
    }

    // Past the length where repeated fields are shared, a quoted field and a plain one of the
    // same units still read as themselves, in both paths.
    void longListsKeepQuotedApartFromPlain() {
        // Between their separators and outer quotes both fields hold the same bytes, `a""b`. The
        // plain one keeps both quotes and the quoted one reads as `a"b`, so a text shared by its
        // raw bytes alone would mix them up.
        const QByteArray row = "a\"\"b;\"a\"\"b\";\xD0\xB6\r\n";
        const QByteArray bytes = longText(row, "");
        // A row is 16 bytes, so `longText` stops at exactly 70000 bytes and the division gives
        // 4375 rows. It comes out even because the text after the last row is empty.
        const Rows rows(bytes.size() / row.size(), {"a\"\"b", "a\"b", "ж"});
        QCOMPARE(TextTable::ReadBytes(bytes, Semicolon, Source::File).rows, rows);
        QCOMPARE(TextTable::Read(QString::fromUtf8(bytes), Semicolon, Source::File), rows);
    }

    // Long texts with row ends inside quoted cells, one cell spanning most of a text: they read
    // back as written, from text and from bytes in each encoding.
    void longTextsReadAsWritten_data() {
        QTest::addColumn<Rows>("rows");
        Rows broken(40000, {"12345", "l1\nl2\nl3", "Nord; Süd", "say \"hi\"", "x\r\ny"});
        QTest::newRow("line breaks in quoted cells") << broken;
        // The cell has 1.5 million of about 1.6 million characters, so nearly every line feed in
        // the text is content and not a row end.
        Rows across{{"a"}, {QStringLiteral("line\n").repeated(300000), "b"}};
        across += Rows(20000, {"c", "d"});
        QTest::newRow("one cell of many lines") << across;
        // About 1.2 million ASCII characters come before the one letter that tells the encodings
        // apart, so the answer is open until the last row.
        Rows ascii(60000, {"abc", "defgh", "12345678"});
        ascii += QStringList{"ж"};
        QTest::newRow("a code page letter at the very end") << ascii;
    }
    void longTextsReadAsWritten() {
        QFETCH(Rows, rows);
        const QString text = TextTable::Write(rows, Semicolon);
        QCOMPARE(TextTable::Read(text, Semicolon, Source::File), rows);
        // Write ends rows with CR LF and quotes inner line breaks, so the clipboard rule, which
        // does not split at a lone LF or CR, finds the same rows.
        QCOMPARE(TextTable::Read(text, Semicolon, Source::Clipboard), rows);
        for (const Encoding encoding : {Encoding::Utf8, Encoding::CodePage1251}) {
            const QByteArray bytes = TextTable::Encode(text, encoding);
            const TextTable::BytesRows read = TextTable::ReadBytes(bytes, Semicolon, Source::File);
            QCOMPARE(read.rows, rows);
            // Compared with Decode and not with `encoding`, because the two can differ. The first
            // table has `ü`, which the code page lacks, so Encode falls back to UTF-8; the second
            // is pure ASCII, which is read as UTF-8.
            QCOMPARE(read.encoding, TextTable::Decode(bytes).encoding);
        }
        // Without its mark, UTF-8 is told from the code page by the bytes alone.
        const QByteArray unmarked = TextTable::Encode(text, Encoding::Utf8).sliced(3);
        QCOMPARE(TextTable::ReadBytes(unmarked, Semicolon, Source::File).encoding, Encoding::Utf8);
    }

    void encodeMarksAndLegacyBytes() {
        const QString text = QStringLiteral("Ёж");
        QCOMPARE(TextTable::Encode(text, Encoding::Utf8),
                 QByteArray("\xEF\xBB\xBF\xD0\x81\xD0\xB6"));
        // Ё is U+0401 and ж is U+0436: low byte first here, high byte first in the next check,
        // each after its own mark.
        QCOMPARE(TextTable::Encode(text, Encoding::Utf16LE),
                 QByteArray("\xFF\xFE\x01\x04\x36\x04", 6));
        QCOMPARE(TextTable::Encode(text, Encoding::Utf16BE),
                 QByteArray("\xFE\xFF\x04\x01\x04\x36", 6));
        // The code page has no mark, so a later read can tell it only by the bytes not being valid
        // UTF-8.
        QCOMPARE(TextTable::Encode(text, Encoding::CodePage1251), QByteArray("\xA8\xE6"));
        // A letter the code page lacks: UTF-8 rather than a "?".
        QCOMPARE(TextTable::Encode(QStringLiteral("Ёж中"), Encoding::CodePage1251),
                 "\xEF\xBB\xBF" + QStringLiteral("Ёж中").toUtf8());
    }

    // Files are written in UTF-8 with its mark until one is read, then as the last one read.
    void filesWriteAsTheLastFileRead() {
        QTemporaryDir dir;
        // The file is closed when `f` goes out of scope, so the bytes are on disk before anything
        // reads them. QVERIFY returns without a value, so it fits only a lambda that returns void,
        // and it leaves the lambda, not the test.
        const auto put = [&](const QString &name, const QByteArray &bytes) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
        // This lambda returns bytes, so QVERIFY cannot be used in it. A failure comes back as a
        // readable text instead, which then shows up in the caller's QCOMPARE. `write` returns an
        // error text, empty on success.
        const auto written = [&](TextTable::CsvFiles &files) {
            const QString path = dir.filePath(QStringLiteral("out.csv"));
            if (!files.write(path, QStringLiteral("Ёж")).isEmpty())
                return QByteArray("write failed");
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("read failed");
        };
        put(QStringLiteral("le.csv"), "\xFF\xFE" + utf16Bytes(QStringLiteral("a;б"), false));
        put(QStringLiteral("cp.csv"), "\xE0;\xE1");
        put(QStringLiteral("bom.csv"), "\xEF\xBB\xBF\xD0\xB0");

        TextTable::CsvFiles files;
        // Nothing has been read yet, so this pins the starting encoding.
        QCOMPARE(written(files), QByteArray("\xEF\xBB\xBF\xD0\x81\xD0\xB6"));
        TextTable::CsvFiles::ReadResult r = files.read(dir.filePath(QStringLiteral("le.csv")));
        QVERIFY(r.ok);
        QCOMPARE(r.text, QStringLiteral("a;б"));
        QCOMPARE(written(files), QByteArray("\xFF\xFE\x01\x04\x36\x04", 6));
        QVERIFY(files.read(dir.filePath(QStringLiteral("cp.csv"))).ok);
        QCOMPARE(written(files), QByteArray("\xA8\xE6"));
        QVERIFY(files.read(dir.filePath(QStringLiteral("bom.csv"))).ok);
        QCOMPARE(written(files), QByteArray("\xEF\xBB\xBF\xD0\x81\xD0\xB6"));

        // A file that cannot be read says so and changes nothing.
        QVERIFY(files.read(dir.filePath(QStringLiteral("cp.csv"))).ok);
        r = files.read(dir.filePath(QStringLiteral("missing.csv")));
        QVERIFY(!r.ok);
        QVERIFY(r.error.contains(QLatin1String("missing.csv")));
        // The code page file was read again just before, so a failed read that reset the encoding
        // to the UTF-8 default would show here.
        QCOMPARE(files.writeEncoding(), Encoding::CodePage1251);
        // `write` does not create missing folders; it reports the failure in its return value.
        QVERIFY(!files.write(dir.filePath(QStringLiteral("no/such/folder/x.csv")), u"a").isEmpty());
    }

    // The rows of a file, its encoding remembered as a read remembers it; a file that cannot be
    // read says so and changes nothing.
    void fileRowsRememberTheEncoding() {
        QTemporaryDir dir;
        const QString cp = dir.filePath(QStringLiteral("cp.csv"));
        QFile f(cp);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("\xE0;\"\xE1\"\"\"\r\n;\r\n");
        // `f` lives until the end of the test, so it must be closed by hand for the buffered bytes
        // to reach the file before `readRows` opens it.
        f.close();

        TextTable::CsvFiles files;
        TextTable::CsvFiles::RowsResult r = files.readRows(cp, Semicolon);
        QVERIFY(r.ok);
        // The extra parentheses keep the commas inside the braces from being taken as macro
        // arguments. The second line, a lone `;`, gives two empty fields.
        QCOMPARE(r.rows, (Rows{{"а", "б\""}, {"", ""}}));
        QCOMPARE(files.writeEncoding(), Encoding::CodePage1251);

        r = files.readRows(dir.filePath(QStringLiteral("missing.csv")), Semicolon);
        QVERIFY(!r.ok);
        QVERIFY(r.error.startsWith(QLatin1String("Cannot read ")));
        QVERIFY(r.error.contains(QLatin1String("missing.csv")));
        QVERIFY(r.rows.isEmpty());
        QCOMPARE(files.writeEncoding(), Encoding::CodePage1251);
    }

    // Files over the limits are refused whole, saying which row, and leave the encoding alone.
    void fileRowsRefusedOverTheLimits_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("label"); // empty: read
        QTest::addColumn<QStringList>("args");
        const QByteArray longest(TextTable::MaxFieldChars, 'x');
        QTest::newRow("a field of the longest length") << "a;b\r\nc;" + longest + "\r\n"
                                                       << QString() << QStringList();
        // The arguments are the row, counted from 1, and the limit: the long field stands in the
        // second row, and 1000 characters are allowed.
        QTest::newRow("a field one longer") << "a;b\r\nc;" + longest + "x\r\n"
                                            << "ImportLongField" << QStringList{"2", "1000"};
        // 1001 letters, one over the limit, though they take 2002 bytes in UTF-8.
        QTest::newRow("a long quoted field of Cyrillic letters")
            << "\xEF\xBB\xBF\"" + QString(1001, QChar(0x0416)).toUtf8() + "\""
            << "ImportLongField" << QStringList{"1", "1000"};
        // The length is passed because the constructor would otherwise stop at the first NUL and
        // the row would test nothing.
        QTest::newRow("a NUL in a name")
            << QByteArray("Surname\r\nIva\0nov\r\n", 19) << "ImportNulByte" << QStringList{"2"};
        // The zero bytes after `a` and `;` are only the high halves of their units. The NUL is the
        // third unit, so the check has to look at characters and not at raw bytes.
        QTest::newRow("a NUL in UTF-16") << QByteArray("\xFF\xFE"
                                                       "a\0;\0\0\0",
                                                       8)
                                         << "ImportNulByte" << QStringList{"1"};
    }
    void fileRowsRefusedOverTheLimits() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, label);
        QFETCH(QStringList, args);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("in.csv"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        TextTable::CsvFiles files;
        const TextTable::CsvFiles::RowsResult r = files.readRows(path, Semicolon);
        QCOMPARE(r.ok, label.isEmpty());
        QCOMPARE(r.notice.label, label);
        QCOMPARE(r.notice.args, args);
        QCOMPARE(r.error, r.notice.text());
        // Rows are present exactly when the read succeeded, so a refused file never hands over the
        // rows before the bad one.
        QCOMPARE(r.rows.isEmpty(), !r.ok);
        // UTF-8 is also the starting value, so the UTF-16 row is the telling one: remembering the
        // encoding of that refused file would give UTF-16 LE here.
        QCOMPARE(files.writeEncoding(), Encoding::Utf8);
    }

    // A file over 64 MB is refused on its size, before it is read.
    void hugeFileRefusedOnItsSize() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("huge.csv"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.resize(TextTable::MaxBytes + 1)); // sparse: no 64 MB written
        f.close();
        const TextTable::CsvFiles::RowsResult r = TextTable::CsvFiles().readRows(path, Semicolon);
        QVERIFY(!r.ok);
        QCOMPARE(r.notice.label, QStringLiteral("ImportTooLarge"));
        QCOMPARE(r.error, QStringLiteral("The file is larger than 64 MB: it is no list of entries. "
                                         "Nothing was imported."));
        // A file of exactly the limit passes the size check. `resize` works on the closed file
        // through its name.
        QVERIFY(f.resize(TextTable::MaxBytes));
        // Only the label is compared, not `ok`: a file of nothing but zero bytes may still be
        // refused for its contents.
        QVERIFY(TextTable::CsvFiles().readRows(path, Semicolon).notice.label !=
                QLatin1String("ImportTooLarge"));
    }
};

// Runs the slots under a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestTextTable)
#include "test_texttable.moc"
