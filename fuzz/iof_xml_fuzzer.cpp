// Bytes as an IOF XML file holds them, read as the paste button reads one: a document is either
// refused with a reason and no rows, or gives a header row of field captions and one row of as
// many cells per person; added through the import grid, every person becomes a competitor.
#include "competitortable.h"
#include "fieldlists.h"
#include "importgrid.h"
#include "iofxml.h"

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
    if (result.added != read.persons || table.Count() != read.persons)
        std::abort();
    return 0;
}
