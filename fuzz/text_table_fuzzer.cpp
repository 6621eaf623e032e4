// Bytes as a pasted text or a CSV file holds them: decoded as the terminal decodes a CSV file,
// split under both separators and both row-end rules, then written and split again. Whatever
// rows come out must read back exactly as they were written, the bytes split as they stand must
// give those rows and that encoding too, and the encoding read must write the text back so that
// it decodes to the same text.
#include "texttable.h"

#include <cstdint>
#include <cstdlib>

namespace {

void roundTrip(QByteArrayView bytes, const TextTable::Decoded &decoded, QChar separator,
               TextTable::Source source) {
    const TextTable::Rows rows = TextTable::Read(decoded.text, separator, source);
    const TextTable::BytesRows read = TextTable::ReadBytes(bytes, separator, source);
    if (read.rows != rows || read.encoding != decoded.encoding)
        std::abort();
    const QString written = TextTable::Write(rows, separator);
    if (TextTable::Read(written, separator, TextTable::Source::Clipboard) != rows ||
        TextTable::Read(written, separator, TextTable::Source::File) != rows)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const TextTable::Decoded decoded = TextTable::Decode(bytes);
    for (const QChar separator : {TextTable::ClipboardSeparator, TextTable::CsvSeparator}) {
        roundTrip(bytes, decoded, separator, TextTable::Source::Clipboard);
        roundTrip(bytes, decoded, separator, TextTable::Source::File);
    }
    const TextTable::Decoded again =
        TextTable::Decode(TextTable::Encode(decoded.text, decoded.encoding));
    if (again.text != decoded.text)
        std::abort();
    return 0;
}
