/*
 * Finds a named text in the first folder that has it readable, decodes it and splits it into
 * lines. readLines joins locate, readTextLines and splitLines; nullopt means no file could be
 * read, while an empty file gives an empty list. Folders are tried in list order, so an earlier
 * one hides the same name in a later one.
 */
#include "localfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

// ORVANTA_INSTALLED_LOCAL: the installed Local folder relative to the installed program (set
// by the build from the install folders).
LocalFolder LocalFolder::forProgram() {
    const QDir program(QCoreApplication::applicationDirPath());
    return LocalFolder(
        {program.filePath(QStringLiteral("Local")),
         QDir::cleanPath(program.filePath(QStringLiteral(ORVANTA_INSTALLED_LOCAL)))});
}

QString LocalFolder::locate(const QString &fileName) const {
    for (const QString &folder : m_folders) {
        const QFileInfo info(QDir(folder).filePath(fileName));
        if (info.isFile() && info.isReadable())
            return info.filePath();
    }
    return {};
}

std::optional<QStringList> LocalFolder::readLines(const QString &fileName) const {
    const QString path = locate(fileName);
    if (path.isEmpty())
        return std::nullopt;
    return readTextLines(path);
}

std::optional<QStringList> LocalFolder::readTextLines(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // readAll returns what it got even after an error, so the error state tells a broken read from
    // a short file.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    const auto bom = QStringConverter::encodingForData(bytes);
    // The decoder drops a leading byte-order mark by default.
    QStringDecoder decoder(bom.value_or(QStringConverter::System));
    return splitLines(decoder.decode(bytes));
}

QStringList LocalFolder::splitLines(const QString &text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        // CR LF is one line end: "a\r\nb" gives "a" and "b" with no empty line between.
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    // Text after the last line end still counts as a line, but "a\n" gives one line, not two.
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}
