/*
 * Two indexes by competitor key, each choosing between a plain array and a hash by whether the key
 * has a number below DenseLimit. KnownRecords keeps its entries in order of arrival and stores
 * their positions; LastLines stores line indexes, and the lines must be noted in file order before
 * isLast is asked about them. Storing and looking up make the same choice, so a key is sought
 * where it was put.
 */
#include "knownrecords.h"

#include "competitortable.h"

#include <algorithm>

qint64 KnownRecords::denseNumber(const QString &key) {
    const qint64 n = TCompetitorTable::usualKeyNumber(key);
    return n < DenseLimit ? n : -1;
}

// Positions are stored plus one, so both an unused array cell and a key missing from the hash hold
// 0 and come out as -1.
qsizetype KnownRecords::indexOf(const QString &key) const {
    const qint64 n = denseNumber(key);
    if (n >= 0)
        return size_t(n) < m_byNumber.size() ? qsizetype(m_byNumber[size_t(n)]) - 1 : -1;
    return qsizetype(m_byText.value(key, 0)) - 1;
}

// The pointer leads into m_entries, so an insert that adds a key may invalidate it.
QStringList *KnownRecords::find(const QString &key) {
    const qsizetype i = indexOf(key);
    return i >= 0 ? &m_entries[size_t(i)].texts : nullptr;
}

const QStringList *KnownRecords::find(const QString &key) const {
    const qsizetype i = indexOf(key);
    return i >= 0 ? &m_entries[size_t(i)].texts : nullptr;
}

void KnownRecords::insert(QString key, QStringList texts) {
    const qint64 n = denseNumber(key);
    qint32 *slot = nullptr;
    if (n >= 0) {
        // Doubling keeps the cost of rising key numbers low; the new cells are 0, meaning no
        // entry.
        if (size_t(n) >= m_byNumber.size())
            m_byNumber.resize(std::max(size_t(n) + 1, 2 * m_byNumber.size()), 0);
        slot = &m_byNumber[size_t(n)];
    } else {
        slot = &m_byText[key];
    }
    if (*slot > 0) {
        m_entries[size_t(*slot - 1)].texts = std::move(texts);
        return;
    }
    if (m_entries.size() == m_entries.capacity())
        reserve(size() + 1);
    m_entries.push_back({std::move(key), std::move(texts)});
    *slot = qint32(m_entries.size());
}

void KnownRecords::reserve(qsizetype count) {
    if (size_t(count) > m_entries.capacity())
        m_entries.reserve(std::max(size_t(count), m_entries.capacity() * 3 / 2));
}

void KnownRecords::clear() {
    m_entries.clear();
    m_byNumber.clear();
    m_byText.clear();
}

// A key with bytes outside ASCII may read as another text in another line (each line is decoded
// by itself): it gets no number, and such lines are never taken as superseded.
qint64 LastLines::denseNumber(QByteArrayView key) {
    const qint64 n = TCompetitorTable::usualKeyNumber(QLatin1StringView(key.data(), key.size()));
    return n < DenseLimit ? n : -1;
}

static bool isAscii(QByteArrayView key) {
    return std::none_of(key.begin(), key.end(),
                        [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

void LastLines::note(QByteArrayView key, qint64 index) {
    if (!isAscii(key))
        return;
    const qint64 n = denseNumber(key);
    if (n < 0) {
        m_byText.insert(key.toByteArray(), index);
        return;
    }
    if (size_t(n) >= m_dense.size())
        m_dense.resize(std::max(size_t(n) + 1, 2 * m_dense.size()), -1);
    // Counts only the first note of a number, so size() gives distinct keys, not lines.
    m_denseCount += m_dense[size_t(n)] < 0;
    m_dense[size_t(n)] = index;
}

bool LastLines::isLast(QByteArrayView key, qint64 index) const {
    if (!isAscii(key))
        return true;
    const qint64 n = denseNumber(key);
    if (n >= 0)
        return size_t(n) < m_dense.size() && m_dense[size_t(n)] == index;
    // fromRawData wraps the bytes without a copy, which is enough as the array lives only for this
    // lookup.
    return m_byText.value(QByteArray::fromRawData(key.data(), key.size()), -1) == index;
}
