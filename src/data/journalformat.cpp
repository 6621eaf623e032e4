/*
 * Converts between a record's texts, the payload of one line and the UTF-8 bytes of whole lines.
 * Writing goes from the texts through appendFields, which quotes and joins them in UTF-16, to
 * appendUtf8, which encodes the finished string in one go. Reading goes the other way: splitLines
 * cuts a block of bytes, decodeLine turns one line into text, splitLine parts key from payload and
 * readFields undoes the quoting. State between calls lives only in the slots of a TextPool, which
 * the caller provides.
 */
#include "journalformat.h"

#include "competitortable.h"

#include "codepage1251.h"

#include <QStringDecoder>
#include <QStringEncoder>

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
            // The scan has appended nothing so far, so the text is written once. The mended text
            // holds no CR or LF, so this call goes one level deep at the most.
            appendQuoted(out, breaksToSpaces(text));
            return false;
        }
        quote = quote || u == '\t' || u == '"';
    }
    if (!quote) {
        out += text;
        return true;
    }
    // A text a"b is written as "a""b". The outer quotes are what tells readFields to treat TABs
    // inside as part of the text.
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

LineKind kindOfKey(QStringView key) {
    if (key.isEmpty())
        return LineKind::Skipped;
    // Only the first letter decides. The rest of the key is not checked here, so callers that need
    // its number must validate it themselves.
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

QString numberedKey(QChar letter, qint64 number) {
    // Six digits are a minimum: 3 gives 000003, while 1234567 keeps its seven digits.
    return letter + QString::number(number).rightJustified(6, QLatin1Char('0'));
}

bool appendField(QString &out, QStringView text) {
    return appendQuoted(out, text);
}

QString quoteField(const QString &text) {
    QString out;
    appendQuoted(out, text);
    return out;
}

bool appendFields(QString &out, const QStringList &texts) {
    // A single empty text would otherwise give an empty payload, which readFields takes for no
    // texts at all. Two empty texts need no such care: they give a lone TAB, which reads back as
    // two.
    if (texts.size() == 1 && texts[0].isEmpty()) {
        out += QLatin1String("\"\"");
        return true; // reads back as one empty text
    }
    bool readsBack = true;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (i > 0)
            out += Tab;
        // appendQuoted stands on the left of && so that it runs for each text. The other way
        // round, the texts after the first mended one would be missing from the line.
        readsBack = appendQuoted(out, texts[i]) && readsBack;
    }
    return readsBack;
}

void appendUtf8(QByteArray &out, QStringView text) {
    // Stateless: a surrogate left alone at the end of the text is written as U+FFFD too.
    QStringEncoder encoder(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    const qsizetype at = out.size();
    // requiredSpace is an upper bound for the encoded size, so the array is first grown to it and
    // then cut back to where the encoder stopped.
    out.resize(at + encoder.requiredSpace(text.size()));
    char *const end = encoder.appendToBuffer(out.data() + at, text);
    out.resize(end - out.constData());
}

bool appendFieldsUtf8(QByteArray &out, const QStringList &texts) {
    QString payload;
    const bool readsBack = appendFields(payload, texts);
    appendUtf8(out, payload);
    return readsBack;
}

bool appendUtf8Line(QByteArray &out, const QString &key, const QStringList &texts) {
    // Room for the whole line at once: growing it text by text costs more than writing it.
    qsizetype length = key.size() + texts.size() + 4;
    for (const QString &text : texts)
        length += text.size();
    QString line;
    // An estimate: added quotes are not counted, so a line with quoted texts may still have to
    // grow.
    line.reserve(length);
    line += key;
    line += Tab;
    const bool readsBack = appendFields(line, texts);
    line += QLatin1String(LineEnd);
    appendUtf8(out, line);
    return readsBack;
}

QString joinFields(const QStringList &texts) {
    QString out;
    appendFields(out, texts);
    return out;
}

QString TextPool::get(QStringView text) {
    if (text.size() > MaxLength)
        return text.toString();
    // FNV-1a inline: the texts are short.
    quint32 h = 2166136261u;
    for (const QChar c : text)
        h = (h ^ c.unicode()) * 16777619u;
    // Slots is a power of two, so the mask keeps the low bits of the hash as a valid index.
    QString &slot = m_slots[h & (Slots - 1)];
    // The sizes are compared first, so memcmp never reads past the shorter text. On a collision
    // the slot takes the new text; strings handed out earlier share their data by reference count
    // and stay as they were.
    if (slot.size() != text.size() ||
        std::memcmp(slot.constData(), text.data(), size_t(text.size()) * sizeof(QChar)) != 0)
        slot = text.toString();
    return slot;
}

QStringList readFields(QStringView payload, TextPool *pool) {
    QStringList texts;
    const qsizetype n = payload.size();
    // The loop below reads payload[i] before any bounds check and relies on a payload that is not
    // empty.
    if (n == 0)
        return texts;
    qsizetype tabs = 0;
    for (const QChar c : payload)
        tabs += c == Tab;
    texts.reserve(tabs + 1); // exact unless quoted texts hold TABs
    qsizetype i = 0;
    for (;;) {
        // A quote has a meaning only as the first character of a field; further in, an unquoted
        // field keeps it as it stands.
        if (payload[i] == Quote) {
            // Up to the closing quote, "" standing for one quote; anything between the closing
            // quote and the next TAB is kept as it stands.
            QString text;
            ++i;
            while (i < n) {
                const qsizetype q = payload.indexOf(Quote, i);
                // Without a closing quote the rest of the payload, TABs included, becomes this one
                // text.
                if (q < 0) {
                    text += payload.sliced(i);
                    i = n;
                    break;
                }
                text += payload.sliced(i, q - i);
                // For "a""b" the first quote found is at 2 with another at 3, so one quote is
                // added and reading goes on at 4. The next, at 5, has no partner and closes the
                // text as a"b.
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
        // Both branches leave i on the TAB that ends the field or at n.
        if (i >= n)
            break;
        ++i; // the TAB
        // A TAB at the very end still announces one more text, an empty one: a and a TAB read as
        // two texts.
        if (i == n) {
            texts.append(QString());
            break;
        }
    }
    return texts;
}

QString oneLine(const QString &text) {
    return hasLineBreak(text) ? breaksToSpaces(text) : text;
}

QString buildLine(const QString &key, const QString &payload) {
    return key + Tab + payload;
}

bool splitLine(QStringView line, QStringView &key, QStringView &payload) {
    const qsizetype tab = findTab(line, 0);
    // Covers both a missing TAB (-1) and an empty key (0). The output views are left untouched
    // then; otherwise they point into the line, whose characters must outlive them.
    if (tab <= 0)
        return false;
    key = line.first(tab);
    payload = line.sliced(tab + 1);
    return true;
}

SplitBytes splitLines(QByteArrayView bytes) {
    SplitBytes out;
    const char *const begin = bytes.data();
    const char *const end = begin + bytes.size();
    const char *p = begin;
    const char *lineStart = begin;
    while (p < end) {
        // Find the next CR or LF; memchr for LF is fast, CR is rare inside lines.
        const char *lf = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
        const char *stop = lf ? lf : end;
        // The search ends at the next LF, so a CR found here comes before it. In a CR LF b the
        // line is a, the LF after the CR is skipped with it, and b becomes the tail.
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

bool startsWithBom(QByteArrayView bytes) {
    return bytes.startsWith(QByteArrayView(Utf8Bom, 3));
}

bool isValidUtf8(QByteArrayView bytes) {
    return bytes.isValidUtf8();
}

QString decodeUtf8(QByteArrayView bytes) {
    return QString::fromUtf8(bytes);
}

QString decodeLine(QByteArrayView line, const QByteArray &legacyCodePage) {
    // Decided line by line, so one file may mix both encodings. Pure ASCII is valid UTF-8 and
    // never reaches the legacy code page.
    return isValidUtf8(line) ? decodeUtf8(line) : decodeLegacy(line, legacyCodePage);
}

QString decodeLegacy(QByteArrayView line, const QByteArray &legacyCodePage) {
    if (legacyCodePage.compare("windows-1251", Qt::CaseInsensitive) != 0) {
        QStringDecoder decoder(legacyCodePage.constData());
        // A name Qt does not know leaves the decoder invalid, and the line falls through to the
        // built-in table.
        if (decoder.isValid())
            return decoder.decode(line);
    }
    return CodePage1251::Decode(line);
}

} // namespace JournalFormat
