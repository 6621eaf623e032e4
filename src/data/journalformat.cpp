#include "journalformat.h"

#include "competitortable.h"

#include <cstring>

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

bool isSpecial(char16_t c) {
    return c == u'\t' || c == u'"' || c == u'\r' || c == u'\n';
}

// Encodes `text` at `p` (room for 3 bytes per unit); stops at the first TAB, quote or line
// break when `stopAtSpecial`, returning nullptr then.
char *encodeUtf8(char *p, QStringView text, bool stopAtSpecial) {
    const char16_t *u = text.utf16();
    const char16_t *const end = u + text.size();
    while (u < end) {
        const char16_t c = *u++;
        if (c < 0x80) {
            if (stopAtSpecial && isSpecial(c))
                return nullptr;
            *p++ = char(c);
        } else if (c < 0x800) {
            *p++ = char(0xC0 | (c >> 6));
            *p++ = char(0x80 | (c & 0x3F));
        } else if (QChar::isHighSurrogate(c) && u < end && QChar::isLowSurrogate(*u)) {
            const char32_t cp = QChar::surrogateToUcs4(c, *u++);
            *p++ = char(0xF0 | (cp >> 18));
            *p++ = char(0x80 | ((cp >> 12) & 0x3F));
            *p++ = char(0x80 | ((cp >> 6) & 0x3F));
            *p++ = char(0x80 | (cp & 0x3F));
        } else if (QChar::isSurrogate(c)) {
            *p++ = '?'; // a lone surrogate, as Qt's encoder writes it
        } else {
            *p++ = char(0xE0 | (c >> 12));
            *p++ = char(0x80 | ((c >> 6) & 0x3F));
            *p++ = char(0x80 | (c & 0x3F));
        }
    }
    return p;
}

} // namespace

void AppendUtf8(QByteArray &out, QStringView text) {
    const qsizetype at = out.size();
    out.resize(at + 3 * text.size());
    char *const end = encodeUtf8(out.data() + at, text, false);
    out.resize(end - out.constData());
}

void AppendFieldsUtf8(QByteArray &out, const QStringList &texts) {
    if (texts.size() == 1 && texts[0].isEmpty()) {
        out.append("\"\"", 2);
        return;
    }
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (i > 0)
            out.append('\t');
        const QString &text = texts[i];
        const qsizetype at = out.size();
        out.resize(at + 3 * text.size());
        char *const end = encodeUtf8(out.data() + at, text, true);
        if (end) {
            out.resize(end - out.constData());
            continue;
        }
        // Quotes or line breaks to mend: the general path.
        out.resize(at);
        QString mended;
        appendQuoted(mended, text);
        AppendUtf8(out, mended);
    }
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
