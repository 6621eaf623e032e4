#include "texttable.h"

#include "codepage1251.h"
#include "journalformat.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <optional>

namespace TextTable {

namespace {

constexpr QChar Quote = u'"';

// Splits a whole text into rows and fields in one pass.
class Reader {
public:
    Reader(QStringView text, QChar separator, Source source)
        : m_text(text)
        , m_separator(separator)
        , m_file(source == Source::File) {
        // Classes, clubs and regions repeat down a long list: one string each instead of a copy
        // per row. A short text is not worth the pool's table.
        if (text.size() >= PoolFrom)
            m_pool.emplace();
    }

    Rows rows() {
        Rows rows;
        const qsizetype n = m_text.size();
        qsizetype width = 0; // fields of the last row, to reserve for the next
        while (m_at < n) {
            QStringList row;
            row.reserve(width);
            if (const int end = lineEndAt(m_at)) {
                m_at += end;
                rows.append(row);
                continue;
            }
            for (;;) {
                row.append(field());
                if (m_at >= n)
                    break;
                if (m_text[m_at] == m_separator) {
                    ++m_at;
                    const int end = m_at < n ? lineEndAt(m_at) : 0;
                    if (m_at >= n || end) {
                        row.append(QString());
                        m_at += end;
                        break;
                    }
                    continue;
                }
                if (const int end = lineEndAt(m_at)) {
                    m_at += end;
                    break;
                }
                // Text right after a closing quote begins the next field.
            }
            width = row.size();
            rows.append(std::move(row));
        }
        return rows;
    }

private:
    // The length of the row end at `i`: 2 for CR LF, 1 for a lone CR or LF in a file, else 0.
    int lineEndAt(qsizetype i) const {
        const QChar c = m_text[i];
        if (c == u'\r' && i + 1 < m_text.size() && m_text[i + 1] == u'\n')
            return 2;
        return m_file && (c == u'\r' || c == u'\n') ? 1 : 0;
    }

    qsizetype lineEndFrom(qsizetype i) const {
        while (i < m_text.size() && !lineEndAt(i))
            ++i;
        return i;
    }

    // The lone quote that closes a quoted field whose text starts at `from`, or -1. A search that
    // failed fails for every later start too, which keeps many unclosed quotes linear.
    qsizetype closingQuote(qsizetype from) {
        if (from >= m_noCloseFrom)
            return -1;
        qsizetype i = from;
        while ((i = m_text.indexOf(Quote, i)) >= 0) {
            if (i + 1 < m_text.size() && m_text[i + 1] == Quote) {
                i += 2;
                continue;
            }
            return i;
        }
        m_noCloseFrom = from;
        return -1;
    }

    bool spansRowEnd(qsizetype from, qsizetype to) const {
        for (qsizetype i = from; i < to; ++i) {
            if (lineEndAt(i))
                return true;
        }
        return false;
    }

    bool endsField(qsizetype i) const {
        return i >= m_text.size() || m_text[i] == m_separator || lineEndAt(i);
    }

    static QString undoubled(QStringView quoted) {
        QString text = quoted.toString();
        if (quoted.contains(Quote))
            text.replace(QStringLiteral("\"\""), QStringLiteral("\""));
        return text;
    }

    QString field() {
        const qsizetype n = m_text.size();
        if (m_text[m_at] == Quote) {
            const qsizetype from = m_at + 1;
            qsizetype close = closingQuote(from);
            // A quoted cell may hold line breaks, but only when its quote closes cleanly: a
            // stray quote at the start of a line must not swallow the rows after it.
            if (close >= 0 && spansRowEnd(from, close) && !endsField(close + 1))
                close = -1;
            qsizetype next = close + 1;
            if (close < 0)
                next = close = lineEndFrom(from);
            m_at = next;
            return undoubled(m_text.sliced(from, close - from));
        }
        // A plain field: a tight scan up to the separator or a row end.
        const QChar *const data = m_text.data();
        const char16_t separator = m_separator.unicode();
        qsizetype i = m_at;
        for (; i < n; ++i) {
            const char16_t c = data[i].unicode();
            if (c == separator || ((c == u'\r' || c == u'\n') && lineEndAt(i)))
                break;
        }
        const qsizetype from = m_at;
        m_at = i;
        if (m_pool && i > from)
            return m_pool->get(m_text.sliced(from, i - from));
        return QString(data + from, i - from);
    }

    static constexpr qsizetype PoolFrom = 1 << 16;

    QStringView m_text;
    QChar m_separator;
    bool m_file;
    qsizetype m_at = 0;
    qsizetype m_noCloseFrom = std::numeric_limits<qsizetype>::max();
    std::optional<JournalFormat::TextPool> m_pool;
};

bool needsQuotes(QStringView field, QChar separator) {
    for (const QChar c : field) {
        if (c == separator || c == Quote || c == u'\r' || c == u'\n')
            return true;
    }
    return false;
}

void appendField(QString &out, const QString &field, QChar separator) {
    if (!needsQuotes(field, separator)) {
        out += field;
        return;
    }
    out += Quote;
    for (const QChar c : field) {
        if (c == Quote)
            out += Quote;
        out += c;
    }
    out += Quote;
}

bool fitsCodePage1251(QStringView text) {
    for (const QChar c : text) {
        if (CodePage1251::FromUnicode(c) < 0)
            return false;
    }
    return true;
}

QByteArray utf16(QStringView text, bool bigEndian) {
    QByteArray out;
    out.reserve(2 + 2 * text.size());
    out += bigEndian ? QByteArrayView("\xFE\xFF") : QByteArrayView("\xFF\xFE");
    for (const QChar c : text) {
        const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    }
    return out;
}

} // namespace

Rows Read(QStringView text, QChar separator, Source source) {
    return Reader(text, separator, source).rows();
}

QStringList SplitRow(QStringView line, QChar separator) {
    return Read(line, separator, Source::Clipboard).value(0);
}

QString WriteField(const QString &field, QChar separator) {
    QString out;
    appendField(out, field, separator);
    return out;
}

void AppendRow(QString &out, const QStringList &row, QChar separator) {
    // A row of one empty field would be an empty line, which reads as a row without fields.
    if (row.size() == 1 && row.front().isEmpty())
        out += QStringLiteral("\"\"");
    for (qsizetype i = 0; i < row.size(); ++i) {
        if (i > 0)
            out += separator;
        appendField(out, row[i], separator);
    }
    out += QStringLiteral("\r\n");
}

QString Write(const Rows &rows, QChar separator) {
    QString out;
    for (const QStringList &row : rows)
        AppendRow(out, row, separator);
    return out;
}

static Decoded decodeBytes(QByteArrayView bytes) {
    if (JournalFormat::StartsWithBom(bytes))
        return {JournalFormat::DecodeUtf8(bytes.sliced(3)), Encoding::Utf8};
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        const bool big = bytes.startsWith("\xFE\xFF");
        QStringDecoder decoder(big ? QStringDecoder::Utf16BE : QStringDecoder::Utf16LE);
        return {decoder.decode(bytes.sliced(2)), big ? Encoding::Utf16BE : Encoding::Utf16LE};
    }
    if (JournalFormat::IsValidUtf8(bytes))
        return {JournalFormat::DecodeUtf8(bytes), Encoding::Utf8};
    return {CodePage1251::Decode(bytes), Encoding::CodePage1251};
}

Decoded Decode(QByteArrayView bytes) {
    Decoded decoded = decodeBytes(bytes);
    // A mark written twice (some tools add one to a file that has it) is no text either.
    qsizetype marks = 0;
    while (marks < decoded.text.size() && decoded.text[marks] == QChar(0xFEFF))
        ++marks;
    decoded.text.remove(0, marks);
    return decoded;
}

QByteArray Encode(QStringView text, Encoding encoding) {
    switch (encoding) {
    case Encoding::Utf16LE:
    case Encoding::Utf16BE:
        return utf16(text, encoding == Encoding::Utf16BE);
    case Encoding::CodePage1251:
        // A text the code page cannot hold whole goes out as UTF-8 instead of losing letters.
        if (fitsCodePage1251(text))
            return CodePage1251::Encode(text);
        [[fallthrough]];
    case Encoding::Utf8:
        break;
    }
    QByteArray out = QByteArrayLiteral("\xEF\xBB\xBF");
    JournalFormat::AppendUtf8(out, text);
    return out;
}

CsvFiles::ReadResult CsvFiles::read(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {false, QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()), {}};
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {false, QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()), {}};
    Decoded decoded = Decode(bytes);
    m_encoding = decoded.encoding;
    return {true, {}, std::move(decoded.text)};
}

QString CsvFiles::write(const QString &path, QStringView text) {
    QSaveFile file(path);
    const QByteArray bytes = Encode(text, m_encoding);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
    return {};
}

} // namespace TextTable
