#pragma once

// Validation of exported documents with xmllint against the data standard's schema, which lies
// beside the project (IOF_SCHEMA, set by the build) and is not part of it.

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryFile>

namespace IofSchema {

inline QString schemaPath() {
    return QStringLiteral(IOF_SCHEMA);
}

// Empty when the schema and xmllint are at hand; else why a test must skip.
inline QString missing() {
    if (!QFileInfo::exists(schemaPath()))
        return QStringLiteral("the schema is not at %1").arg(schemaPath());
    if (QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty())
        return QStringLiteral("xmllint is not installed (package libxml2-utils)");
    return {};
}

// Empty when xmllint finds `path` valid; else what it says.
inline QString validateFile(const QString &path) {
    QProcess lint;
    lint.setProcessChannelMode(QProcess::MergedChannels);
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--nonet"),
                                           QStringLiteral("--schema"), schemaPath(), path});
    if (!lint.waitForFinished(60000))
        return QStringLiteral("xmllint did not finish");
    const QString out = QString::fromUtf8(lint.readAll());
    if (lint.exitStatus() != QProcess::NormalExit || lint.exitCode() != 0)
        return out.isEmpty() ? QStringLiteral("xmllint failed") : out;
    return {};
}

inline QString validate(const QByteArray &document) {
    QTemporaryFile file;
    if (!file.open())
        return QStringLiteral("no temporary file");
    file.write(document);
    file.close();
    return validateFile(file.fileName());
}

} // namespace IofSchema

// Skips the test when the validator cannot run here.
#define IOF_SKIP_WITHOUT_SCHEMA()                                                                  \
    do {                                                                                           \
        const QString why = IofSchema::missing();                                                  \
        if (!why.isEmpty())                                                                        \
            QSKIP(qPrintable(why));                                                                \
    } while (false)
