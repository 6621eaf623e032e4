/*
 * Holds queued competitor lines in the order they were added, as key, fields and row, and puts off
 * formatting until texts() or encode() asks for it. The two work separately: texts() keeps its
 * result for the next call, encode() builds its bytes anew each time.
 */
#include "pendinglines.h"

#include "competitortable.h"
#include "journalformat.h"

#include <algorithm>

PendingLines::Encoder PendingLines::utf8Encoder() {
    return [](Utf8Lines &out, const QString &key, const QStringList &fields) {
        return out.append(key, fields);
    };
}

void PendingLines::add(const TCompetitorTable &table, int row) {
    m_lines.push_back({table.KeyAt(row), table.Fields(row), row});
}

void PendingLines::addRows(const TCompetitorTable &table, int firstRow, int count) {
    m_lines.reserve(m_lines.size() + size_t(count));
    for (int row = firstRow; row < firstRow + count; ++row)
        add(table, row);
}

bool PendingLines::hasKey(const QString &key) const {
    return std::any_of(m_lines.begin(), m_lines.end(),
                       [&](const Line &line) { return line.key == key; });
}

void PendingLines::renameKey(const QString &oldKey, const QString &newKey) {
    // Goes through all lines, since one key may be queued more than once.
    for (Line &line : m_lines)
        if (line.key == oldKey)
            line.key = newKey;
    m_texts.clear();
}

QStringList PendingLines::texts() const {
    // Lines are only ever appended, or all dropped, or renamed (which empties the texts).
    m_texts.reserve(qsizetype(m_lines.size()));
    for (size_t i = size_t(m_texts.size()); i < m_lines.size(); ++i)
        m_texts << JournalFormat::buildLine(m_lines[i].key,
                                            JournalFormat::joinFields(m_lines[i].fields));
    return m_texts;
}

void PendingLines::clear() {
    m_lines = {};
    m_texts.clear();
}

std::vector<PendingLines::Line> PendingLines::take() {
    m_texts.clear();
    return std::exchange(m_lines, {});
}

// Replaces the queue instead of adding to it, so lines queued since take() would be dropped.
void PendingLines::restore(std::vector<Line> lines) {
    m_lines = std::move(lines);
    m_texts.clear();
}

QByteArray PendingLines::encode(const Encoder &encoder, std::vector<bool> &readsBack) const {
    // The lines keep every text alive and unchanged while the writer looks them up.
    Utf8Lines out;
    // Filled aside and handed over after the loop, so an encoder that throws leaves the caller's
    // readsBack as it was.
    std::vector<bool> each(m_lines.size());
    for (size_t i = 0; i < m_lines.size(); ++i)
        each[i] = encoder(out, m_lines[i].key, m_lines[i].fields);
    readsBack = std::move(each);
    return out.take();
}
