#pragma once

#include "utf8lines.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TCompetitorTable;

// The competitor lines waiting for a flush, as they were queued: the key and the record's
// texts (sharing the table's strings and list, so queueing costs no formatting and no copy) and
// the row the record was at.
class PendingLines {
public:
    struct Line {
        QString key;
        QStringList fields;
        int row = -1;
    };
    // Makes the UTF-8 of one line with its line end, appended to `out`; returns false when the
    // texts read back otherwise (line breaks mended). A seam: a test makes it fail part way.
    using Encoder = std::function<bool(Utf8Lines &out, const QString &key, const QStringList &)>;
    static Encoder utf8Encoder();

    void add(const TCompetitorTable &table, int row);
    // Rows [firstRow, firstRow + count) of the table, all of them there.
    void addRows(const TCompetitorTable &table, int firstRow, int count);
    bool isEmpty() const { return m_lines.empty(); }
    int size() const { return int(m_lines.size()); }
    const std::vector<Line> &lines() const { return m_lines; }
    bool hasKey(const QString &key) const;
    void renameKey(const QString &oldKey, const QString &newKey);
    // The lines as texts, in the order they are written.
    QStringList texts() const;
    void clear();
    std::vector<Line> take();
    void restore(std::vector<Line> lines);

    // The bytes a flush appends; `readsBack[i]` tells whether line i reads back as queued. May
    // throw (out of memory); nothing is changed then.
    QByteArray encode(const Encoder &encoder, std::vector<bool> &readsBack) const;

private:
    std::vector<Line> m_lines;
    // The first lines as texts, made by texts() (a renamed key empties it).
    mutable QStringList m_texts;
};
