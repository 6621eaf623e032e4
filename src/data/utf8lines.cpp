#include "utf8lines.h"

#include "journalformat.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Texts that the writing rule changes: those holding a TAB, a quote or a line break.
bool needsQuoting(QStringView text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '\t' || u == '"' || u == '\r' || u == '\n')
            return true;
    }
    return false;
}

// UTF-8 takes at most three bytes for a UTF-16 unit; quotes around a text and its quotes doubled
// take at most twice its units and two more.
qsizetype mostBytes(const QString &key, const QStringList &texts) {
    qsizetype units = key.size() + 2; // key, TAB and line end, or the "" of one empty text
    for (const QString &text : texts)
        units += 2 * text.size() + 3;
    return 3 * units;
}

} // namespace

bool Utf8Lines::append(const QString &key, const QStringList &texts) {
    const qsizetype at = m_out.size();
    m_out.resize(at + mostBytes(key, texts));
    char *out = m_encoder.appendToBuffer(m_out.data() + at, key);
    *out++ = '\t';
    const bool readsBack = writeFields(out, texts);
    std::memcpy(out, JournalFormat::LineEnd, 2);
    m_out.resize(out + 2 - m_out.constData());
    return readsBack;
}

QByteArray Utf8Lines::take() {
    std::fill(m_written.begin(), m_written.end(), Written());
    return std::exchange(m_out, {});
}

bool Utf8Lines::appendFields(const QStringList &texts) {
    const qsizetype at = m_out.size();
    m_out.resize(at + mostBytes(QString(), texts));
    char *out = m_out.data() + at;
    const bool readsBack = writeFields(out, texts);
    m_out.resize(out - m_out.constData());
    return readsBack;
}

bool Utf8Lines::writeFields(char *&out, const QStringList &texts) {
    if (texts.size() == 1 && texts[0].isEmpty()) {
        *out++ = '"';
        *out++ = '"';
        return true; // reads back as one empty text
    }
    bool readsBack = true;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (i > 0)
            *out++ = '\t';
        readsBack = writeText(out, texts[i]) && readsBack;
    }
    return readsBack;
}

bool Utf8Lines::writeText(char *&out, const QString &text) {
    if (text.isEmpty())
        return true;
    Written &slot = slotOf(text);
    if (slot.chars == text.constData() && slot.size == text.size()) {
        std::memcpy(out, m_out.constData() + slot.at, size_t(slot.length));
        out += slot.length;
        return slot.readsBack;
    }
    char *const begin = out;
    bool readsBack = true;
    if (!needsQuoting(text)) {
        out = m_encoder.appendToBuffer(out, text);
    } else {
        m_quoted.clear();
        readsBack = JournalFormat::appendField(m_quoted, text);
        out = m_encoder.appendToBuffer(out, m_quoted);
    }
    slot = {text.constData(), text.size(), begin - m_out.constData(), out - begin, readsBack};
    return readsBack;
}

Utf8Lines::Written &Utf8Lines::slotOf(const QString &text) {
    // By where the characters start alone: a shorter text over the same characters meets the
    // longer one in its slot and is told apart by its size.
    const quint64 where = quint64(quintptr(text.constData()));
    return m_written[size_t((where * 0x9E3779B97F4A7C15ull) >> (64 - SlotBits))];
}
