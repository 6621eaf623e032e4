// Bytes as an IOF XML file holds them, read as the paste button reads one: a document is either
// refused with a reason and no rows, or gives a header row of field captions and one row of as
// many cells per person; added through the import grid, every person with a field becomes a
// competitor unless a cell of it is refused.
#include "competitortable.h"
#include "fieldlists.h"
#include "importgrid.h"
#include "iofxml.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const FieldLists fields;
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const IofXml::ReadResult read = IofXml::Read(bytes, fields, 1);
    if (!read.ok) {
        if (read.error.isEmpty() || !read.rows.isEmpty() || read.persons != 0)
            std::abort();
        return 0;
    }
    if (read.rows.isEmpty() || read.persons != read.rows.size() - 1)
        std::abort();
    const qsizetype columns = read.rows.front().size();
    for (const QStringList &row : read.rows) {
        if (row.size() != columns)
            std::abort();
    }
    for (const QString &caption : read.rows.front()) {
        if (!fields.FieldNames().contains(caption))
            std::abort();
    }
    ImportGrid grid(fields, QStringLiteral("Index"));
    grid.prepare(read.rows);
    grid.show();
    grid.setMode(ImportGrid::Mode::Add);
    TCompetitorTable table;
    const ImportGrid::Result result = grid.apply(table, [](int, int) {});
    // Every person is a competitor but those of no field at all and those refused (a birth date
    // that gives no year).
    qsizetype empty = 0;
    for (const QStringList &row : read.rows.mid(1))
        empty += std::all_of(row.begin(), row.end(), [](const QString &cell) {
            return TCompetitorTable::stripBlanks(cell).isEmpty();
        });
    if (result.added != read.persons - empty - result.refused.size() ||
        table.Count() != result.added)
        std::abort();
    return 0;
}
