#pragma once

// The text of a PDF file's pages through pdftotext (poppler-utils), for tests.
#include <QProcess>
#include <QStandardPaths>
#include <QString>

inline bool havePdfToText() {
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

// The text of page `page` (1-based), or of every page for 0; empty when the tool fails.
inline QString pdfText(const QString &path, int page = 0) {
    QStringList args{QStringLiteral("-layout")};
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
             << QString::number(page);
    args << path << QStringLiteral("-");
    QProcess p;
    p.start(QStringLiteral("pdftotext"), args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

#define SKIP_WITHOUT_PDFTOTEXT()                                                                   \
    if (!havePdfToText())                                                                          \
    QSKIP("pdftotext (poppler-utils) is not installed; tools/deps.sh installs it")
