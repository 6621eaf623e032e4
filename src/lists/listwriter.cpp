/*
 * Saves a competitor list as a file in one of several formats. A table of formats drives both the
 * save dialog's filter and the choice of format from a file name, while writeList() makes the
 * document from the request once and passes it to the writer for that format. PDF and HTML are
 * made from the document's texts; the IOF XML takes only the competitor keys from it and reads the
 * rest from the table and the event.
 */
#include "listwriter.h"

#include "iofxml.h"
#include "listpainter.h"

#include <QFileInfo>
#include <QSaveFile>

ListDocument ListOutputRequest::document() const {
    return ListMaker(table, event, locale, texts).make(settings, tickedIds, shownKeys);
}

// Built on the first call and kept for the program's life, so the returned reference stays valid.
// The row order is the order of the dialog's filters.
const QList<ListFormatInfo> &listFormats() {
    static const QList<ListFormatInfo> formats = {
        {ListFormat::Pdf, QStringLiteral("PDF files (*.pdf)"), QStringLiteral("pdf"), {}},
        {ListFormat::Html, QStringLiteral("HTML files (*.html *.htm)"), QStringLiteral("html"), {}},
        // The start lists as an IOF XML start list, the entry list by club as an entry list.
        {ListFormat::IofXml,
         QStringLiteral("IOF XML 3.0 (*.xml)"),
         QStringLiteral("xml"),
         {ListOutputSettings::ByClass, ListOutputSettings::ByStartTime,
          ListOutputSettings::ByClub}},
    };
    return formats;
}

// Only the last extension counts, in any case: "Start.HTM" gives Html. "htm" is handled apart
// because the table holds one suffix per format, "html". An unknown or absent extension gives
// nullopt.
std::optional<ListFormat> formatForPath(const QString &path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("htm"))
        return ListFormat::Html;
    for (const ListFormatInfo &info : listFormats())
        if (info.suffix == suffix)
            return info.format;
    return std::nullopt;
}

// The shown list, for example, gets "PDF files (*.pdf);;HTML files (*.html *.htm)", as the IOF XML
// row does not name that type.
QString listFormatFilter(ListOutputSettings::Type type) {
    QStringList filters;
    for (const ListFormatInfo &info : listFormats())
        if (info.serves(type))
            filters.append(info.filter);
    return filters.join(QStringLiteral(";;"));
}

namespace {

// The competitors of the ticked groups, in the list's order.
bool writeIof(const QString &path, const ListDocument &document, const ListOutputRequest &request,
              QString &error) {
    QStringList keys;
    for (const ListGroup &group : document.groups)
        keys += group.keys;
    const IofXml::EventInfo event = IofXml::EventInfo::of(request.event, request.printedAt.date());
    const QByteArray xml =
        request.settings.type == ListOutputSettings::ByClub
            ? IofXml::WriteEntryList(request.table, keys, event, request.printedAt)
            : IofXml::WriteStartList(request.table, keys, event, request.printedAt);
    // WriteFile reports by text: an empty one means success.
    error = IofXml::WriteFile(path, xml);
    return error.isEmpty();
}

// QSaveFile writes to a temporary file and replaces the target only on commit(), so a failed write
// leaves an earlier file as it was.
bool writeHtml(const QString &path, const ListDocument &document, QString &error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(listToHtml(document).toUtf8()) < 0 ||
        !file.commit()) {
        error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace

bool writeList(ListFormat format, const QString &path, const ListOutputRequest &request,
               QString &error) {
    const ListDocument document = request.document();
    switch (format) {
    case ListFormat::Pdf:
        return ListPainter(request.settings.fonts)
            .writePdf(path, document, request.printedAt, error);
    case ListFormat::Html:
        return writeHtml(path, document, error);
    case ListFormat::IofXml:
        return writeIof(path, document, request, error);
    }
    // Reached only by a value outside the enum, as each case returns.
    error = QStringLiteral("unknown list format");
    return false;
}
