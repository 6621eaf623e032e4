#pragma once

#include "listoutput.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

class TCompetitorTable;
struct TEventSettings;

// What an output of the list output window needs: the event, the window's settings, the
// ticked groups and the competitors page's shown list.
struct ListOutputRequest {
    const TCompetitorTable &table;
    const TEventSettings &event;
    ListOutputSettings settings;
    QStringList tickedIds;
    QStringList shownKeys;
    QLocale locale;
    QDateTime printedAt = QDateTime::currentDateTime();
    ListTexts texts = {}; // in the interface's language

    ListDocument document() const;
};

// The file types a list is saved as. A new type is one more entry of ListFormat, one more row
// of listFormats() and one more case of writeList.
enum class ListFormat { Pdf, Html, IofXml };

struct ListFormatInfo {
    ListFormat format;
    QString filter; // the save dialog's file type
    QString suffix; // without the dot
    // Which list types the format serves (all of them unless listed).
    QList<ListOutputSettings::Type> types;
    bool serves(ListOutputSettings::Type type) const {
        return types.isEmpty() || types.contains(type);
    }
};

const QList<ListFormatInfo> &listFormats();
// The format a file name's extension names (case ignored).
std::optional<ListFormat> formatForPath(const QString &path);
// The save dialog's filter text for a list type: its formats, ";;" between them.
QString listFormatFilter(ListOutputSettings::Type type);

// Writes the list; false with a one-line `error` when the file cannot be written.
bool writeList(ListFormat format, const QString &path, const ListOutputRequest &request,
               QString &error);
