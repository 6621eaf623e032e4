#include "journalformat.h"

#include "competitortable.h"

#include <cstring>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
#define ORVANTA_UTF8_SSE2
#endif

namespace JournalFormat {

namespace {

const QChar Tab = QLatin1Char('\t');
const QChar Quote = QLatin1Char('"');

bool hasLineBreak(QStringView text) {
    for (const QChar c : text)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            return true;
    return false;
}

// A pasted cell may carry CR LF, CR or LF: each break becomes one space.
QString breaksToSpaces(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r')) {
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            out += QLatin1Char(' ');
        } else if (c == QLatin1Char('\n')) {
            out += QLatin1Char(' ');
        } else {
            out += c;
        }
    }
    return out;
}

// False when line breaks had to become spaces: the text then reads back otherwise.
bool appendQuoted(QString &out, QStringView text) {
    // One scan decides: most texts need neither quotes nor mending.
    bool quote = false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '\r' || u == '\n') {
            appendQuoted(out, breaksToSpaces(text));
            return false;
        }
        quote = quote || u == '\t' || u == '"';
    }
    if (!quote) {
        out += text;
        return true;
    }
    out += Quote;
    for (const QChar c : text) {
        if (c == Quote)
            out += Quote;
        out += c;
    }
    out += Quote;
    return true;
}

// A plain loop: fields are short, and QStringView::indexOf goes through a general search.
qsizetype findTab(QStringView text, qsizetype from) {
    const char16_t *const begin = text.utf16();
    for (const char16_t *p = begin + from, *end = begin + text.size(); p < end; ++p)
        if (*p == u'\t')
            return p - begin;
    return -1;
}

// Most fields of a record are blank: share one string for them instead of a copy each.
QString fieldText(QStringView text, TextPool *pool) {
    if (text.isEmpty())
        return QString();
    if (text.size() == 1 && text[0] == QLatin1Char(' '))
        return TCompetitorTable::Blank;
    return pool ? pool->get(text) : text.toString();
}

} // namespace

LineKind KindOfKey(QStringView key) {
    if (key.isEmpty())
        return LineKind::Skipped;
    switch (key[0].unicode()) {
    case 'h':
        return LineKind::Header;
    case 't':
        return LineKind::Title;
    case 'o':
        return LineKind::Organizers;
    case 'u':
        return LineKind::Schedule;
    case 'c':
        return LineKind::Competitor;
    default:
        return LineKind::Skipped;
    }
}

QString NumberedKey(QChar letter, qint64 number) {
    return letter + QString::number(number).rightJustified(6, QLatin1Char('0'));
}

QString QuoteField(const QString &text) {
    QString out;
    appendQuoted(out, text);
    return out;
}

bool AppendFields(QString &out, const QStringList &texts) {
    if (texts.size() == 1 && texts[0].isEmpty()) {
        out += QLatin1String("\"\"");
        return true; // reads back as one empty text
    }
    bool readsBack = true;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (i > 0)
            out += Tab;
        readsBack = appendQuoted(out, texts[i]) && readsBack;
    }
    return readsBack;
}

namespace {

// TAB, LF, CR and the double quote, by their codes (all below 64): a text holding one of them is
// quoted or mended when it is written.
constexpr quint64 SpecialBits =
    (quint64(1) << '\t') | (quint64(1) << '\n') | (quint64(1) << '\r') | (quint64(1) << '"');

// The replacement character U+FFFD, which the UTF-8 encoder writes for a lone surrogate.
constexpr char Replacement[] = "\xEF\xBF\xBD";

// Where an encoding step leaves the bytes and the units (returned in registers, so that the
// loops keep both there).
struct Step {
    char *p;
    const char16_t *u;
};

// One unit at `u` that is not below 0x800 (three bytes, a surrogate pair or a lone surrogate).
Step encodeWide(char *p, const char16_t *u, const char16_t *end) {
    const char16_t c = *u++;
    if (QChar::isHighSurrogate(c) && u < end && QChar::isLowSurrogate(*u)) {
        const char32_t cp = QChar::surrogateToUcs4(c, *u++);
        p[0] = char(0xF0 | (cp >> 18));
        p[1] = char(0x80 | ((cp >> 12) & 0x3F));
        p[2] = char(0x80 | ((cp >> 6) & 0x3F));
        p[3] = char(0x80 | (cp & 0x3F));
        p += 4;
    } else if (QChar::isSurrogate(c)) {
        std::memcpy(p, Replacement, 3);
        p += 3;
    } else {
        p[0] = char(0xE0 | (c >> 12));
        p[1] = char(0x80 | ((c >> 6) & 0x3F));
        p[2] = char(0x80 | (c & 0x3F));
        p += 3;
    }
    return {p, u};
}

// Units from `u` up to `stop` one by one (a pair may end one unit past `stop`, never past
// `end`); `found` gets a bit when a TAB, quote, CR or LF was among them. Units below 0x800
// (ASCII, Latin, Cyrillic) take no branch that depends on the text: two bytes are stored for
// each and the end moves on by one or two.
Q_ALWAYS_INLINE Step encodeOneByOne(char *p, const char16_t *u, const char16_t *const stop,
                                    const char16_t *const end, quint64 &found) {
    while (u < stop) {
        const char16_t c = *u;
        if (c >= 0x800) {
            const Step step = encodeWide(p, u, end);
            p = step.p;
            u = step.u;
            continue;
        }
        const bool two = c >= 0x80;
        p[0] = char(two ? 0xC0 | (c >> 6) : c);
        p[1] = char(0x80 | (c & 0x3F));
        p += 1 + int(two);
        found |= (SpecialBits >> (c & 63)) & quint64(c < 64);
        ++u;
    }
    return {p, u};
}

// The end of the bytes written, and whether a TAB, quote, CR or LF was among the units.
struct Encoded {
    char *p;
    bool special;
};

// UTF-8 of the units [u, end) at `p`, which has room for three bytes a unit: runs of eight ASCII
// or eight two-byte units at once, others one by one. Inlined: most texts are a few units long.
Q_ALWAYS_INLINE Encoded encodeUnits(char *p, const char16_t *u, const char16_t *const end) {
    quint64 found = 0;
#ifdef ORVANTA_UTF8_SSE2
    const __m128i zero = _mm_setzero_si128();
    while (end - u >= 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(u));
        const int ascii =
            _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(-0x80)), zero));
        if (ascii == 0xFFFF) {
            const __m128i marks =
                _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16('\t')),
                                          _mm_cmpeq_epi16(v, _mm_set1_epi16('\n'))),
                             _mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16('\r')),
                                          _mm_cmpeq_epi16(v, _mm_set1_epi16('"'))));
            found |= quint64(_mm_movemask_epi8(marks));
            _mm_storel_epi64(reinterpret_cast<__m128i *>(p), _mm_packus_epi16(v, v));
            p += 8;
            u += 8;
            continue;
        }
        const int narrow =
            _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(-0x800)), zero));
        if (ascii == 0 && narrow == 0xFFFF) {
            // Eight two-byte sequences: the lead byte in the low half of each lane, the
            // continuation byte in the high half, which is the order little-endian stores them.
            const __m128i lead = _mm_or_si128(_mm_srli_epi16(v, 6), _mm_set1_epi16(0xC0));
            const __m128i next = _mm_slli_epi16(
                _mm_or_si128(_mm_and_si128(v, _mm_set1_epi16(0x3F)), _mm_set1_epi16(0x80)), 8);
            _mm_storeu_si128(reinterpret_cast<__m128i *>(p), _mm_or_si128(lead, next));
            p += 16;
            u += 8;
            continue;
        }
        // Mixed: these units one by one.
        const Step step = encodeOneByOne(p, u, u + 8, end, found);
        p = step.p;
        u = step.u;
    }
#endif
    p = encodeOneByOne(p, u, end, end, found).p;
    return {p, found != 0};
}

char *encodeText(char *p, QStringView text) {
    return encodeUnits(p, text.utf16(), text.utf16() + text.size()).p;
}

// A text holding a TAB, quote or line break, by the writing rule: line breaks (CR LF, CR, LF)
// become one space each, and a text with a TAB or quote is enclosed in quotes with inner quotes
// doubled. False when line breaks were mended.
char *encodeQuoted(char *p, QStringView text, bool &readsBack) {
    bool quote = false;
    bool breaks = false;
    for (const QChar c : text) {
        quote = quote || c == Tab || c == Quote;
        breaks = breaks || c == QLatin1Char('\r') || c == QLatin1Char('\n');
    }
    readsBack = !breaks;
    if (quote)
        *p++ = '"';
    const char16_t *u = text.utf16();
    const char16_t *const end = u + text.size();
    while (u < end) {
        const char16_t c = *u;
        if (c == u'\r' || c == u'\n') {
            *p++ = ' ';
            u += c == u'\r' && u + 1 < end && u[1] == u'\n' ? 2 : 1;
        } else if (c == u'"') {
            *p++ = '"';
            *p++ = '"';
            ++u;
        } else if (c < 0x80) {
            *p++ = char(c);
            ++u;
        } else if (c < 0x800) {
            *p++ = char(0xC0 | (c >> 6));
            *p++ = char(0x80 | (c & 0x3F));
            ++u;
        } else {
            const Step step = encodeWide(p, u, end);
            p = step.p;
            u = step.u;
        }
    }
    if (quote)
        *p++ = '"';
    return p;
}

// A payload by the writing rule at `p` (room for PayloadBound bytes); false in `readsBack` when
// line breaks were mended.
char *encodePayload(char *p, const QStringList &texts, bool &readsBack) {
    readsBack = true;
    if (texts.size() == 1 && texts[0].isEmpty()) {
        *p++ = '"';
        *p++ = '"';
        return p; // reads back as one empty text
    }
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (i > 0)
            *p++ = '\t';
        const QStringView text = texts[i];
        char *const start = p;
        const Encoded encoded = encodeUnits(p, text.utf16(), text.utf16() + text.size());
        p = encoded.p;
        if (encoded.special) {
            bool plain = true;
            p = encodeQuoted(start, text, plain);
            readsBack = readsBack && plain;
        }
    }
    return p;
}

// Three bytes a unit at most, a TAB and two quotes a text (an empty list of one text: "").
qsizetype payloadBound(const QStringList &texts) {
    qsizetype bound = 2;
    for (const QString &text : texts)
        bound += 3 * text.size() + 3;
    return bound;
}

} // namespace

void AppendUtf8(QByteArray &out, QStringView text) {
    const qsizetype at = out.size();
    out.resize(at + 3 * text.size());
    char *const end = encodeText(out.data() + at, text);
    out.resize(end - out.constData());
}

bool AppendFieldsUtf8(QByteArray &out, const QStringList &texts) {
    const qsizetype at = out.size();
    out.resize(at + payloadBound(texts));
    bool readsBack = true;
    char *const end = encodePayload(out.data() + at, texts, readsBack);
    out.resize(end - out.constData());
    return readsBack;
}

qsizetype Utf8LineBound(QStringView key, const QStringList &texts) {
    return 3 * key.size() + 1 + payloadBound(texts) + 2;
}

char *WriteUtf8Line(char *p, QStringView key, const QStringList &texts, bool &readsBack) {
    p = encodeText(p, key);
    *p++ = '\t';
    p = encodePayload(p, texts, readsBack);
    *p++ = '\r';
    *p++ = '\n';
    return p;
}

QString JoinFields(const QStringList &texts) {
    QString out;
    AppendFields(out, texts);
    return out;
}

QString TextPool::get(QStringView text) {
    if (text.size() > MaxLength)
        return text.toString();
    // FNV-1a inline: the texts are short.
    quint32 h = 2166136261u;
    for (const QChar c : text)
        h = (h ^ c.unicode()) * 16777619u;
    QString &slot = m_slots[h & (Slots - 1)];
    if (slot.size() != text.size() ||
        std::memcmp(slot.constData(), text.data(), size_t(text.size()) * sizeof(QChar)) != 0)
        slot = text.toString();
    return slot;
}

QStringList ReadFields(QStringView payload, TextPool *pool) {
    QStringList texts;
    const qsizetype n = payload.size();
    if (n == 0)
        return texts;
    qsizetype tabs = 0;
    for (const QChar c : payload)
        tabs += c == Tab;
    texts.reserve(tabs + 1); // exact unless quoted texts hold TABs
    qsizetype i = 0;
    for (;;) {
        if (payload[i] == Quote) {
            // Up to the closing quote, "" standing for one quote; anything between the closing
            // quote and the next TAB is kept as it stands.
            QString text;
            ++i;
            while (i < n) {
                const qsizetype q = payload.indexOf(Quote, i);
                if (q < 0) {
                    text += payload.sliced(i);
                    i = n;
                    break;
                }
                text += payload.sliced(i, q - i);
                if (q + 1 < n && payload[q + 1] == Quote) {
                    text += Quote;
                    i = q + 2;
                } else {
                    i = q + 1;
                    break;
                }
            }
            qsizetype tab = findTab(payload, i);
            if (tab < 0)
                tab = n;
            text += payload.sliced(i, tab - i);
            texts.append(text);
            i = tab;
        } else {
            qsizetype tab = findTab(payload, i);
            if (tab < 0)
                tab = n;
            texts.append(fieldText(payload.sliced(i, tab - i), pool));
            i = tab;
        }
        if (i >= n)
            break;
        ++i; // the TAB
        if (i == n) {
            texts.append(QString());
            break;
        }
    }
    return texts;
}

QString OneLine(const QString &text) {
    return hasLineBreak(text) ? breaksToSpaces(text) : text;
}

QString BuildLine(const QString &key, const QString &payload) {
    return key + Tab + payload;
}

bool SplitLine(QStringView line, QStringView &key, QStringView &payload) {
    const qsizetype tab = findTab(line, 0);
    if (tab <= 0)
        return false;
    key = line.first(tab);
    payload = line.sliced(tab + 1);
    return true;
}

SplitBytes SplitLines(QByteArrayView bytes) {
    SplitBytes out;
    const char *const begin = bytes.data();
    const char *const end = begin + bytes.size();
    const char *p = begin;
    const char *lineStart = begin;
    while (p < end) {
        // Find the next CR or LF; memchr for LF is fast, CR is rare inside lines.
        const char *lf = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
        const char *stop = lf ? lf : end;
        const char *cr = static_cast<const char *>(std::memchr(p, '\r', size_t(stop - p)));
        if (cr) {
            out.lines.emplace_back(lineStart, cr - lineStart);
            p = cr + 1;
            if (p < end && *p == '\n')
                ++p;
        } else if (lf) {
            out.lines.emplace_back(lineStart, lf - lineStart);
            p = lf + 1;
        } else {
            break;
        }
        lineStart = p;
    }
    out.completeLength = lineStart - begin;
    out.tail = QByteArrayView(lineStart, end - lineStart);
    return out;
}

bool StartsWithBom(QByteArrayView bytes) {
    return bytes.startsWith(QByteArrayView(Utf8Bom, 3));
}

bool IsValidUtf8(QByteArrayView bytes) {
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *const end = p + bytes.size();
    while (p < end) {
        // Runs of ASCII eight bytes at a time: most of a journal is.
        while (end - p >= 8) {
            quint64 word;
            std::memcpy(&word, p, 8);
            if (word & 0x8080808080808080ull)
                break;
            p += 8;
        }
        if (p == end)
            break;
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        if (c >= 0xC2 && c <= 0xDF) { // two bytes (Cyrillic among them): no range to check
            if (end - p < 2 || (p[1] & 0xC0) != 0x80)
                return false;
            p += 2;
            continue;
        }
        int extra;
        char32_t cp;
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (end - p <= extra)
            return false;
        for (int k = 1; k <= extra; ++k) {
            if ((p[k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[k] & 0x3F);
        }
        if ((extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
            (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        p += extra + 1;
    }
    return true;
}

QString DecodeUtf8(QByteArrayView bytes) {
    return QString::fromUtf8(bytes);
}

} // namespace JournalFormat
