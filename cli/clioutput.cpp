/*
 * Converts text to UTF-8 for the standard streams and flushes results at once.
 */
#include "clioutput.h"

#include <QByteArray>

#include <cstdio>

void printOut(const QString &text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

void printError(QString message) {
    // A CR LF pair becomes two spaces.
    message.replace(QLatin1Char('\r'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '));
    std::fprintf(stderr, "orvanta-cli: %s\n", message.toUtf8().constData());
}
