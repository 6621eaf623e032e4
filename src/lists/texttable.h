#pragma once

#include "importnotice.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <limits>

// Text tables as the competitors page exchanges them: rows of fields, one row a line, fields
// separated by TAB on the clipboard and by ";" in CSV files.
//
// Reading: a field that starts with a double quote runs to the next lone double quote (a doubled
// one stands for one quote) and may hold separators; it holds line breaks too when its closing
// quote ends the field. A quote that is never closed takes the rest of its line. Rows end at CR LF;
// in files a lone CR or LF ends a row too, while on the clipboard it stays in its field. A line
// break at the very end gives no extra row.
//
// Writing: every row, the last included, ends with CR LF. A field is written as it stands unless
// it holds the separator, a double quote, CR or LF: such a field goes in double quotes with its
// quotes doubled, so that it reads back as it was written instead of spilling into the next
// columns.
namespace TextTable {

inline constexpr QChar ClipboardSeparator = u'\t';
inline constexpr QChar CsvSeparator = u';';

enum class Source {
    Clipboard, // rows end at CR LF only
    File,      // rows end at CR LF, CR or LF
};

using Rows = QList<QStringList>;

// How text from the platform's clipboard ends its rows: with CR LF as spreadsheets write it, or,
// when it holds no CR at all (as programs on Linux give it), with LF.
inline Source ClipboardSource(QStringView text) {
    return text.contains(u'\r') ? Source::Clipboard : Source::File;
}

Rows Read(QStringView text, QChar separator, Source source);

// What an import takes: files up to 64 MB (larger ones are refused before they are read), fields
// up to 1,000 characters and no NUL character (such rows are no list of entries; a NUL would
// end the name in other programs).
inline constexpr qint64 MaxBytes = 64LL * 1024 * 1024;
inline constexpr qsizetype MaxFieldChars = 1000;
// Why the rows are refused, or an empty notice.
ImportNotice Refusal(const Rows &rows);
// The same, looking for long fields only when `mayBeLong` and for NUL characters only when
// `mayHoldNul` (a long list is looked through only for what its bytes may hold).
ImportNotice Refusal(const Rows &rows, bool mayBeLong, bool mayHoldNul);
// The notice of a file or text over MaxBytes.
ImportNotice TooLarge();
// One line's fields (no line break in it): an empty line gives none.
QStringList SplitRow(QStringView line, QChar separator);

QString WriteField(const QString &field, QChar separator);
QString Write(const Rows &rows, QChar separator);
// The same text appended to `out`, row by row, for callers that stream many rows.
void AppendRow(QString &out, const QStringList &row, QChar separator);

// The encodings of CSV files.
enum class Encoding { Utf8, Utf16LE, Utf16BE, CodePage1251 };

struct Decoded {
    QString text;
    Encoding encoding = Encoding::Utf8;
};
// A byte-order mark decides; without one, bytes that are valid UTF-8 are UTF-8 and any others
// Windows-1251.
Decoded Decode(QByteArrayView bytes);
// The rows Read gives for the text Decode gives of `bytes`, and its encoding; UTF-8 and
// Windows-1251 bytes are split as they stand, each field decoded on its own.
struct BytesRows {
    Rows rows;
    Encoding encoding = Encoding::Utf8;
    // The units (bytes, or UTF-16 units) of the longest field: no field holds more characters.
    qsizetype longestField = std::numeric_limits<qsizetype>::max();
};
BytesRows ReadBytes(QByteArrayView bytes, QChar separator, Source source);
// With the encoding's byte-order mark (Windows-1251 has none).
QByteArray Encode(QStringView text, Encoding encoding);

// Reads and writes CSV files, remembering the encoding of the last file read: files are written
// in it, or in UTF-8 with a byte-order mark (which spreadsheet programs recognise) until a file
// has been read.
class CsvFiles {
public:
    struct ReadResult {
        bool ok = false;
        QString error; // set when !ok
        QString text;
    };
    ReadResult read(const QString &path);
    struct RowsResult {
        bool ok = false;
        QString error;       // set when !ok, as designed
        ImportNotice notice; // the same, for translation
        Rows rows;
    };
    // The file's rows as Read splits the text `read` gives (Source::File), without the text;
    // refused over the limits above (Refusal, TooLarge).
    RowsResult readRows(const QString &path, QChar separator);
    // Empty on success, else the error to show; the file is replaced whole.
    QString write(const QString &path, QStringView text);

    Encoding writeEncoding() const { return m_encoding; }

private:
    static bool readBytes(const QString &path, QByteArray &bytes, ImportNotice &error);

    Encoding m_encoding = Encoding::Utf8;
};

} // namespace TextTable
