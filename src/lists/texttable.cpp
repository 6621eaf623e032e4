#include "texttable.h"

#include "codepage1251.h"
#include "journalformat.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <bit>
#include <cstring>
#include <limits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace TextTable {

namespace {

constexpr QChar Quote = u'"';

template <typename Word> quint64 load(const unsigned char *at) {
    Word word;
    std::memcpy(&word, at, sizeof(Word));
    return word;
}

// A short run of bytes as three words that together hold each of its bytes: whole words
// overlapping where the run is long enough, else single bytes.
struct Ends {
    quint64 first, middle, last;
};
Q_ALWAYS_INLINE Ends ends(const unsigned char *at, qsizetype size) {
    if (size >= 8)
        return {load<quint64>(at), size > 16 ? 0 : load<quint64>(at + size / 2 - 4),
                load<quint64>(at + size - 8)};
    if (size >= 4)
        return {load<quint32>(at), 0, load<quint32>(at + size - 4)};
    if (size > 0)
        return {at[0], at[size / 2], at[size - 1]};
    return {0, 0, 0};
}

// Runs of up to 64 bytes compared: eight bytes at a time past the first sixteen.
Q_ALWAYS_INLINE bool sameBytes(const unsigned char *a, const unsigned char *b, qsizetype size) {
    const Ends x = ends(a, size), y = ends(b, size);
    if (x.first != y.first || x.middle != y.middle || x.last != y.last)
        return false;
    for (qsizetype i = 8; i + 8 < size && size > 16; i += 8) {
        if (load<quint64>(a + i) != load<quint64>(b + i))
            return false;
    }
    return true;
}

Q_ALWAYS_INLINE quint64 hashBytes(const unsigned char *key, qsizetype size) {
    constexpr quint64 M = 0xFF51AFD7ED558CCDull;
    const Ends e = ends(key, size);
    quint64 h = quint64(size) * 0x9E3779B97F4A7C15ull;
    h = (h ^ e.first) * M;
    h = (h ^ e.middle) * M;
    h = (h ^ e.last) * M;
    return h ^ (h >> 29);
}

// Equal short fields of one read shared as one string: classes, clubs and regions repeat down
// a long list. A field is looked up by its units as they stand in the text read (which outlives
// the pool), so that a repeated field costs neither a decode nor an allocation. A direct-mapped
// cache: a repeated field finds its slot, a new one takes it.
//
// A column whose texts do not repeat (numbers, phones) would only push the others out: such a
// column is left out for a while after a poor trial, then tried again.
class SlicePool {
public:
    explicit SlicePool(bool used) {
        if (used)
            m_slots.resize(Slots);
    }

    // `quoted` tells the text between quotes (doubled quotes undone) from plain text.
    template <typename Unit, typename Make>
    QString get(qsizetype column, bool quoted, const Unit *units, qsizetype size, Make make) {
        const qsizetype bytes = size * qsizetype(sizeof(Unit));
        if (m_slots.empty() || bytes > MaxBytes)
            return make();
        if (size_t(column) >= m_columns.size())
            m_columns.resize(size_t(column) + 1);
        Column &c = m_columns[size_t(column)];
        if (c.resting > 0) {
            --c.resting;
            return make();
        }
        const auto *key = reinterpret_cast<const unsigned char *>(units);
        const quint64 h = hashBytes(key, bytes);
        const quint32 tag = quint32(h), kind = quint32(bytes) << 1 | quint32(quoted);
        Slot &slot = m_slots[h >> (64 - SlotBits)];
        const bool hit = slot.tag == tag && slot.kind == kind && sameBytes(slot.key, key, bytes);
        if (!hit) {
            slot.text = make();
            slot.key = key;
            slot.tag = tag;
            slot.kind = kind;
        }
        c.hits += hit;
        if (++c.tries == Trial) {
            if (c.hits < Trial / 4)
                c.resting = Rest;
            c.tries = c.hits = 0;
        }
        return slot.text;
    }

private:
    static constexpr qsizetype MaxBytes = 64;
    static constexpr int SlotBits = 12;
    static constexpr size_t Slots = size_t(1) << SlotBits;
    static constexpr int Trial = 128; // fields of a column looked up before it is judged
    static constexpr int Rest = 8192; // fields of a column left out after a poor trial

    struct Slot {
        const unsigned char *key = nullptr;
        quint32 tag = 0;
        quint32 kind = 0; // bytes << 1 | quoted; never 0 for a field taken
        QString text;
    };
    struct Column {
        int tries = 0;
        int hits = 0;
        int resting = 0;
    };

    std::vector<Slot> m_slots;
    std::vector<Column> m_columns;
};

// The fields of UTF-16 text.
class Utf16Fields {
public:
    static constexpr bool CanFail = false;
    explicit Utf16Fields(bool pooled)
        : m_pool(pooled) {}
    QString plain(qsizetype column, const char16_t *units, qsizetype size) {
        return m_pool.get(column, false, units, size, [&] { return text(units, size); });
    }
    QString quoted(qsizetype column, const char16_t *units, qsizetype size) {
        return m_pool.get(column, true, units, size, [&] {
            QString quoted = text(units, size);
            if (QStringView(quoted).contains(Quote))
                quoted.replace(QStringLiteral("\"\""), QStringLiteral("\""));
            return quoted;
        });
    }
    bool failed() const { return false; }

private:
    static QString text(const char16_t *units, qsizetype size) {
        return QString(reinterpret_cast<const QChar *>(units), size);
    }

    SlicePool m_pool;
};

// The fields of 8-bit text (UTF-8 or Windows-1251): the text between two quotes has its doubled
// quotes made single, in bytes, before it is decoded.
template <typename Decoder> class ByteFields {
public:
    static constexpr bool CanFail = Decoder::CanFail;
    explicit ByteFields(bool pooled)
        : m_pool(pooled) {}
    QString plain(qsizetype column, const unsigned char *bytes, qsizetype size) {
        return m_pool.get(column, false, bytes, size,
                          [&] { return m_decoder.decode(bytes, size); });
    }
    QString quoted(qsizetype column, const unsigned char *bytes, qsizetype size) {
        return m_pool.get(column, true, bytes, size, [&] {
            if (!std::memchr(bytes, '"', size_t(size)))
                return m_decoder.decode(bytes, size);
            m_undoubled.resize(size_t(size));
            unsigned char *out = m_undoubled.data();
            for (qsizetype i = 0; i < size; ++i) {
                *out++ = bytes[i];
                if (bytes[i] == '"' && i + 1 < size && bytes[i + 1] == '"')
                    ++i;
            }
            return m_decoder.decode(m_undoubled.data(), out - m_undoubled.data());
        });
    }
    bool failed() const { return m_decoder.failed(); }

private:
    Decoder m_decoder;
    SlicePool m_pool;
    std::vector<unsigned char> m_undoubled;
};

// Decodes UTF-8 field by field, checking each: a field whose bytes are not UTF-8 marks the whole
// text as not UTF-8. A byte-order mark inside a field is a character like any other.
class Utf8Decoder {
public:
    static constexpr bool CanFail = true;
    QString decode(const unsigned char *bytes, qsizetype size) {
        if (isAscii(bytes, size)) {
            QString text(size, Qt::Uninitialized);
            char16_t *out = reinterpret_cast<char16_t *>(text.data());
            for (qsizetype i = 0; i < size; ++i)
                out[i] = bytes[i];
            return text;
        }
        const QByteArrayView view(bytes, size);
        if (!JournalFormat::isValidUtf8(view)) {
            m_failed = true;
            return {};
        }
        // One unit for every byte that starts a letter, two for a letter past U+FFFF.
        qsizetype units = 0;
        for (qsizetype i = 0; i < size; ++i)
            units += ((bytes[i] & 0xC0) != 0x80) + (bytes[i] >= 0xF0);
        QString text(units, Qt::Uninitialized);
        m_decoder.appendToBuffer(text.data(), view);
        return text;
    }
    bool failed() const { return m_failed; }

private:
    static bool isAscii(const unsigned char *bytes, qsizetype size) {
        quint64 high = 0;
        qsizetype i = 0;
        for (; i + 8 <= size; i += 8)
            high |= load<quint64>(bytes + i);
        for (; i < size; ++i)
            high |= bytes[i];
        return (high & 0x8080808080808080ull) == 0;
    }

    QStringDecoder m_decoder{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                       QStringDecoder::Flag::ConvertInitialBom};
    bool m_failed = false;
};

// One byte, one character.
struct CodePage1251Decoder {
    static constexpr bool CanFail = false;
    static QString decode(const unsigned char *bytes, qsizetype size) {
        return CodePage1251::Decode(QByteArrayView(bytes, size));
    }
    static bool failed() { return false; }
};

// Splits a text into rows and fields in one pass. Every unit the rules look at
// (the separator, the quote, CR, LF) is ASCII, so the same rules run over UTF-16 text and over the
// bytes of an 8-bit encoding alike; `Fields` makes each field's string from its units.
template <typename Unit, typename Fields> class Reader {
public:
    Reader(const Unit *data, qsizetype size, char16_t separator, Source source, Fields &fields)
        : m_data(data)
        , m_size(size)
        , m_separator(Unit(separator))
        , m_file(source == Source::File)
        , m_fields(fields) {}

    // Stops early, with what it has, when the fields report a failure.
    Rows rows() {
        Rows rows;
        const qsizetype n = m_size;
        qsizetype width = 0; // fields of the last row, to make room for in the next
        while (m_at < n) {
            if constexpr (Fields::CanFail) {
                if (m_fields.failed())
                    break;
            }
            if (const int end = lineEndAt(m_at)) {
                m_at += end;
                rows.append(QStringList());
                continue;
            }
            // The fields go straight into the room made, past it by appending.
            QStringList row(width);
            QString *out = row.data();
            qsizetype count = 0;
            const auto put = [&](QString &&text) {
                if (count < row.size()) {
                    out[count] = std::move(text);
                } else {
                    row.append(std::move(text));
                    out = row.data();
                }
                ++count;
            };
            for (;;) {
                put(field(count));
                if (m_at >= n)
                    break;
                if (m_data[m_at] == m_separator) {
                    ++m_at;
                    const int end = m_at < n ? lineEndAt(m_at) : 0;
                    if (m_at >= n || end) {
                        put(QString());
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
            if (count < row.size())
                row.resize(count);
            width = count;
            rows.append(std::move(row));
        }
        return rows;
    }

private:
    static bool isBreak(Unit c) { return c == u'\r' || c == u'\n'; }

    // The length of the row end at `i`: 2 for CR LF, 1 for a lone CR or LF in a file, else 0.
    int lineEndAt(qsizetype i) const {
        const Unit c = m_data[i];
        if (c == u'\r' && i + 1 < m_size && m_data[i + 1] == u'\n')
            return 2;
        return m_file && isBreak(c) ? 1 : 0;
    }

    qsizetype lineEndFrom(qsizetype i) const {
        while (i < m_size && !(isBreak(m_data[i]) && lineEndAt(i)))
            ++i;
        return i;
    }

    qsizetype find(Unit c, qsizetype from) const {
        if constexpr (sizeof(Unit) == 1) {
            const void *at = std::memchr(m_data + from, c, size_t(m_size - from));
            return at ? static_cast<const Unit *>(at) - m_data : -1;
        } else {
            return QStringView(m_data, m_size).indexOf(QChar(c), from);
        }
    }

    // The lone quote that closes a quoted field whose text starts at `from`, or -1. A search that
    // failed saw only doubled quotes after its start, so a later start finds no lone quote either
    // unless it begins inside a run of quotes an odd number of quotes before the run's end (a
    // field beginning with `""` after a quote that was never closed): that last quote closes it.
    // This keeps many unclosed quotes linear.
    qsizetype closingQuote(qsizetype from) {
        if (from >= m_noCloseFrom) {
            qsizetype end = from;
            while (end < m_size && m_data[end] == u'"')
                ++end;
            return (end - from) % 2 == 1 ? end - 1 : -1;
        }
        qsizetype i = from;
        while ((i = find(u'"', i)) >= 0) {
            if (i + 1 < m_size && m_data[i + 1] == u'"') {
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
            if (isBreak(m_data[i]) && lineEndAt(i))
                return true;
        }
        return false;
    }

    bool endsField(qsizetype i) const {
        return i >= m_size || m_data[i] == m_separator || lineEndAt(i);
    }

    QString field(qsizetype column) {
        if (m_data[m_at] == u'"') {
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
            m_longest = std::max(m_longest, close - from);
            return m_fields.quoted(column, m_data + from, close - from);
        }
        // A plain field: up to the separator or a row end.
        const qsizetype from = m_at;
        qsizetype i = nextStop(from);
        while (i < m_size && m_data[i] != m_separator && !lineEndAt(i))
            i = nextStop(i + 1); // a lone CR or LF on the clipboard
        m_at = i;
        if (i == from)
            return QString();
        m_longest = std::max(m_longest, i - from);
        return m_fields.plain(column, m_data + from, i - from);
    }

    // The first separator, CR or LF at or after `i`, or the end: sixteen bytes at a time where
    // the processor compares them at once.
    qsizetype nextStop(qsizetype i) const {
#if defined(__SSE2__)
        if constexpr (sizeof(Unit) == 1) {
            const __m128i separator = _mm_set1_epi8(char(m_separator));
            const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
            for (; i + 16 <= m_size; i += 16) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(m_data + i));
                const __m128i stops =
                    _mm_or_si128(_mm_cmpeq_epi8(v, separator),
                                 _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)));
                if (const int mask = _mm_movemask_epi8(stops))
                    return i + std::countr_zero(unsigned(mask));
            }
        } else {
            const __m128i separator = _mm_set1_epi16(short(m_separator));
            const __m128i cr = _mm_set1_epi16(u'\r'), lf = _mm_set1_epi16(u'\n');
            for (; i + 8 <= m_size; i += 8) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(m_data + i));
                const __m128i stops =
                    _mm_or_si128(_mm_cmpeq_epi16(v, separator),
                                 _mm_or_si128(_mm_cmpeq_epi16(v, cr), _mm_cmpeq_epi16(v, lf)));
                if (const int mask = _mm_movemask_epi8(stops)) // two bits a unit
                    return i + std::countr_zero(unsigned(mask)) / 2;
            }
        }
#endif
        for (; i < m_size; ++i) {
            const Unit c = m_data[i];
            if (c == m_separator || isBreak(c))
                break;
        }
        return i;
    }

    const Unit *m_data;
    qsizetype m_size;
    Unit m_separator;
    bool m_file;
    Fields &m_fields;
    qsizetype m_at = 0;
    qsizetype m_noCloseFrom = std::numeric_limits<qsizetype>::max();
    qsizetype m_longest = 0;

public:
    // The units of the longest field read: no field holds more characters.
    qsizetype longest() const {
        return m_longest;
    }
};

// A short text is not worth the pool's table.
constexpr qsizetype PoolFrom = 1 << 16;

// The rows of a whole text; `failed` tells when the fields failed (the rows are then of no use).
template <typename Unit, typename Fields>
Rows split(const Unit *data, qsizetype size, QChar separator, Source source, bool &failed,
           qsizetype *longest = nullptr) {
    Fields fields(size >= PoolFrom);
    Reader<Unit, Fields> reader(data, size, separator.unicode(), source, fields);
    Rows rows = reader.rows();
    failed = fields.failed();
    if (longest)
        *longest = reader.longest();
    return rows;
}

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

ImportNotice Refusal(const Rows &rows) {
    return Refusal(rows, true, true);
}

ImportNotice Refusal(const Rows &rows, bool mayBeLong, bool mayHoldNul) {
    if (!mayBeLong && !mayHoldNul)
        return {};
    for (qsizetype r = 0; r < rows.size(); ++r) {
        for (const QString &field : rows[r]) {
            if (mayBeLong && field.size() > MaxFieldChars) {
                return {QStringLiteral("ImportLongField"),
                        QStringLiteral("Row %1 holds a field of more than %2 characters: the text "
                                       "is no list of entries. Nothing was imported."),
                        {QString::number(r + 1), QString::number(MaxFieldChars)}};
            }
            if (mayHoldNul && field.contains(QChar(0))) {
                return {QStringLiteral("ImportNulByte"),
                        QStringLiteral("Row %1 holds a NUL character: the text is no list of "
                                       "entries. Nothing was imported."),
                        {QString::number(r + 1)}};
            }
        }
    }
    return {};
}

ImportNotice TooLarge() {
    return {QStringLiteral("ImportTooLarge"),
            QStringLiteral("The file is larger than %1 MB: it is no list of entries. Nothing was "
                           "imported."),
            {QString::number(MaxBytes >> 20)}};
}

Rows Read(QStringView text, QChar separator, Source source) {
    bool failed;
    return split<char16_t, Utf16Fields>(text.utf16(), text.size(), separator, source, failed);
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
    if (JournalFormat::startsWithBom(bytes))
        return {JournalFormat::decodeUtf8(bytes.sliced(3)), Encoding::Utf8};
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        const bool big = bytes.startsWith("\xFE\xFF");
        QStringDecoder decoder(big ? QStringDecoder::Utf16BE : QStringDecoder::Utf16LE);
        return {decoder.decode(bytes.sliced(2)), big ? Encoding::Utf16BE : Encoding::Utf16LE};
    }
    if (JournalFormat::isValidUtf8(bytes))
        return {JournalFormat::decodeUtf8(bytes), Encoding::Utf8};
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
    JournalFormat::appendUtf8(out, text);
    return out;
}

BytesRows ReadBytes(QByteArrayView bytes, QChar separator, Source source) {
    const auto *const data = reinterpret_cast<const unsigned char *>(bytes.data());
    const bool utf16 = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    // The byte path needs a separator that is one byte in both 8-bit encodings.
    if (!utf16 && separator.unicode() < 0x80) {
        const bool marked = JournalFormat::startsWithBom(bytes);
        qsizetype from = 0; // a mark written twice is no text either
        while (JournalFormat::startsWithBom(bytes.sliced(from)))
            from += 3;
        bool failed;
        qsizetype longest = 0;
        Rows rows = split<unsigned char, ByteFields<Utf8Decoder>>(
            data + from, bytes.size() - from, separator, source, failed, &longest);
        if (!failed)
            return {std::move(rows), Encoding::Utf8, longest};
        if (!marked) {
            rows = split<unsigned char, ByteFields<CodePage1251Decoder>>(
                data, bytes.size(), separator, source, failed, &longest);
            return {std::move(rows), Encoding::CodePage1251, longest};
        }
        // Marked as UTF-8 but not UTF-8: decoded whole, with replacement characters.
    }
    const Decoded decoded = Decode(bytes);
    return {Read(decoded.text, separator, source), decoded.encoding};
}

bool CsvFiles::readBytes(const QString &path, QByteArray &bytes, ImportNotice &error) {
    QFile file(path);
    // Checked on the size first, so that a huge file is never read into memory.
    if (QFileInfo(path).size() > MaxBytes) {
        error = TooLarge();
        return false;
    }
    if (file.open(QIODevice::ReadOnly)) {
        bytes = file.readAll();
        if (file.error() == QFileDevice::NoError)
            return true;
    }
    error = {QStringLiteral("ImportCannotRead"),
             QStringLiteral("Cannot read %1: %2"),
             {path, file.errorString()}};
    return false;
}

CsvFiles::ReadResult CsvFiles::read(const QString &path) {
    ReadResult result;
    QByteArray bytes;
    ImportNotice error;
    if (!readBytes(path, bytes, error)) {
        result.error = error.text();
        return result;
    }
    Decoded decoded = Decode(bytes);
    m_encoding = decoded.encoding;
    return {true, {}, std::move(decoded.text)};
}

CsvFiles::RowsResult CsvFiles::readRows(const QString &path, QChar separator) {
    RowsResult result;
    QByteArray bytes;
    if (!readBytes(path, bytes, result.notice)) {
        result.error = result.notice.text();
        return result;
    }
    BytesRows read = ReadBytes(bytes, separator, Source::File);
    // In 8-bit text only a NUL byte is a NUL character: the rows are looked through for one only
    // when the bytes hold one, or when they were UTF-16.
    const bool mayHoldNul = read.encoding == Encoding::Utf16LE ||
                            read.encoding == Encoding::Utf16BE ||
                            std::memchr(bytes.constData(), 0, size_t(bytes.size()));
    result.notice = Refusal(read.rows, read.longestField > MaxFieldChars, mayHoldNul);
    if (!result.notice.isEmpty()) {
        result.error = result.notice.text();
        return result;
    }
    m_encoding = read.encoding;
    return {true, {}, {}, std::move(read.rows)};
}

QString CsvFiles::write(const QString &path, QStringView text) {
    QSaveFile file(path);
    const QByteArray bytes = Encode(text, m_encoding);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
    return {};
}

} // namespace TextTable
