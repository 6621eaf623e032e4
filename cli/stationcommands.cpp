#include "cliarguments.h"
#include "clioutput.h"
#include "commands.h"

#include "cardoperations.h"
#include "clock.h"
#include "eventpump.h"
#include "hidapitransport.h"
#include "permanentreader.h"
#include "simulatedstation.h"
#include "stationlink.h"
#include "unixsignals.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

constexpr int ReaderTickMs = 500;

struct StationArgs {
    QStringList words; // the command and its arguments
    bool virtualStation = false;
    QString cardFile;  // --virtual-station=FILE
    int latencyMs = 0; // --virtual-station-latency=MS
    QString out;       // reader --out FILE
    QString error;
};

StationArgs parseArgs(const QStringList &args) {
    StationArgs a;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (takeLatencyOption(args, i, a.latencyMs, a.error)) {
            a.virtualStation = true;
        } else if (arg == QLatin1String("--virtual-station")) {
            a.virtualStation = true;
        } else if (arg.startsWith(QLatin1String("--virtual-station="))) {
            a.virtualStation = true;
            a.cardFile = arg.mid(qsizetype(sizeof("--virtual-station=")) - 1);
            if (a.cardFile.isEmpty())
                a.error = QStringLiteral("--virtual-station= needs a file name");
        } else if (arg == QLatin1String("--out")) {
            if (i + 1 >= args.size())
                a.error = QStringLiteral("--out needs a file name");
            else
                a.out = args.at(++i);
        } else if (arg.startsWith(QLatin1String("--out="))) {
            a.out = arg.mid(6);
        } else if (arg.startsWith(QLatin1String("--"))) {
            a.error = QStringLiteral("unknown option '%1'").arg(arg);
        } else {
            a.words.append(arg);
        }
    }
    return a;
}

bool isStationCommand(const QStringList &words) {
    if (words.isEmpty())
        return false;
    const QString &w = words.first();
    return w == QLatin1String("card") || w == QLatin1String("beep") || w == QLatin1String("reader");
}

void printLine(const QString &text) {
    QTextStream out(stdout);
    out << text << '\n';
    out.flush();
}

// The master station the commands work on: the simulated one (its card kept in a file when one
// is named) or the real one on USB.
class Station {
public:
    explicit Station(const StationArgs &args)
        : m_cardFile(args.cardFile) {
        if (args.virtualStation) {
            m_simulated = std::make_unique<SimulatedStation>();
            m_simulated->setLatency(args.latencyMs, m_pump);
            m_transport = m_simulated.get();
        } else {
            m_hidapi = std::make_unique<HidapiTransport>();
            m_transport = m_hidapi.get();
        }
        m_link = std::make_unique<TStationLink>(*m_transport);
        m_cards = std::make_unique<CardOperations>(*m_link, m_clock, m_pump);
    }

    // Loads the card file and checks that a master station answers; false after a message.
    // A missing card file is a blank card, except for the reader, which then starts with no
    // card on the station.
    bool prepare(bool reader) {
        if (m_simulated && !m_cardFile.isEmpty()) {
            QString error;
            if (!m_simulated->loadCardFile(m_cardFile, &error)) {
                printError(error);
                return false;
            }
            m_cardFileContent = readCardFile();
            if (reader && m_cardFileContent.isNull())
                m_simulated->takeCardAway();
        }
        const bool found = m_link->OpenStation();
        m_link->CloseStation();
        if (!found) {
            QString text = QStringLiteral(
                "no master station found (USB HID device 2047:0301). Check the cable; right after "
                "plugging in, udev may not have granted access yet (see the udev rule "
                "70-orvanta-master-station.rules). Use --virtual-station to work without one.");
            if (m_hidapi && !m_hidapi->lastError().isEmpty())
                text += QStringLiteral(" Details: %1").arg(m_hidapi->lastError());
            printError(text);
        }
        return found;
    }

    // Writes the simulated card back to its file after a command that changed it.
    bool saveCard() {
        if (!m_simulated || m_cardFile.isEmpty())
            return true;
        QString error;
        if (!m_simulated->saveCardFile(m_cardFile, &error)) {
            printError(error);
            return false;
        }
        return true;
    }

    // A changed card file counts as the card taken away and the new one laid, a deleted one as
    // the card taken away. The reader gets a tick in between so that it sees the card gone.
    void followCardFile(const std::function<void()> &tick) {
        if (!m_simulated || m_cardFile.isEmpty())
            return;
        const QByteArray content = readCardFile();
        if (content == m_cardFileContent && content.isNull() == m_cardFileContent.isNull())
            return;
        m_cardFileContent = content;
        m_simulated->takeCardAway();
        tick();
        if (content.isNull())
            return;
        QString error;
        if (m_simulated->loadCardFile(m_cardFile, &error))
            m_simulated->layCard();
        else
            printError(error); // half-written perhaps: no card until the file changes again
    }

    TStationLink &link() { return *m_link; }
    CardOperations &cards() { return *m_cards; }
    const Clock &clock() const { return m_clock; }

private:
    // The file's bytes; a null array when there is no file to read (an empty file gives an
    // empty, not null, array).
    QByteArray readCardFile() const {
        QFile file(m_cardFile);
        if (!file.open(QIODevice::ReadOnly))
            return QByteArray();
        QByteArray content = file.readAll();
        if (content.isNull())
            content = QByteArray("");
        return content;
    }

    QString m_cardFile;
    QByteArray m_cardFileContent;
    SystemClock m_clock;
    SleepingPump m_pump;
    std::unique_ptr<SimulatedStation> m_simulated;
    std::unique_ptr<HidapiTransport> m_hidapi;
    StationTransport *m_transport = nullptr;
    std::unique_ptr<TStationLink> m_link;
    std::unique_ptr<CardOperations> m_cards;
};

int cardRead(Station &station) {
    CardGrid grid;
    int rows = 0;
    const bool ok = station.cards().ReadCard(grid, &rows);
    for (int r = 0; r < CardGrid::Rows; ++r)
        printLine(CardText::indexText(r) + QLatin1Char('\t') +
                  (r < rows ? grid.cellValue(r) : QString()));
    if (!ok)
        printError(QStringLiteral("cell %1 could not be read (no card on the station?); the "
                                  "cells from there on were not read")
                       .arg(CardText::indexText(rows)));
    return ok ? CliOk : CliFailed;
}

int cardFormat(Station &station, const QString &number) {
    const FormatResult result = station.cards().FormatCard(number, false);
    if (!result.ok) {
        printError(QStringLiteral("card format stopped at cell %1: it did not read back as "
                                  "written (no card on the station?)")
                       .arg(CardText::indexText(result.verifiedCells)));
        return CliFailed;
    }
    printLine(QStringLiteral("card formatted with number %1").arg(number));
    return CliOk;
}

int reader(Station &station, const QString &out) {
    // SIGINT and SIGTERM reach the event loop, which writes what is pending and ends.
    UnixSignals signalsToStop;
    if (!signalsToStop.isWatching()) {
        printError(QStringLiteral("cannot watch for SIGINT and SIGTERM"));
        return CliFailed;
    }
    PermanentReader permanentReader(station.cards(), station.clock());
    permanentReader.setOutputFileName(out);
    permanentReader.start();
    const auto tick = [&] {
        const QStringList written = permanentReader.PermReaderTimer();
        for (const QString &line : written)
            printLine(line);
    };

    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        station.followCardFile(tick);
        tick();
        if (permanentReader.isRunning())
            timer.start(ReaderTickMs);
    });
    QObject::connect(&signalsToStop, &UnixSignals::terminationRequested, [&] {
        permanentReader.stop();
        timer.stop();
        QCoreApplication::quit();
    });
    timer.start(0);
    QCoreApplication::exec();

    for (const QString &line : permanentReader.writePending())
        printLine(line);
    const qsizetype left = permanentReader.pendingLines().size();
    if (left > 0) {
        printError(QStringLiteral("%1 line(s) could not be written to %2").arg(left).arg(out));
        return CliFailed;
    }
    return CliOk;
}

} // namespace

std::optional<int> runStationCommand(const QStringList &args) {
    const StationArgs a = parseArgs(args);
    if (!isStationCommand(a.words))
        return std::nullopt;
    if (!a.error.isEmpty()) {
        printError(a.error);
        return CliBadArguments;
    }
    const QString command = a.words.join(QLatin1Char(' '));
    const bool read = a.words == QStringList{QStringLiteral("card"), QStringLiteral("read")};
    const bool format = a.words.size() == 3 && a.words[0] == QLatin1String("card") &&
                        a.words[1] == QLatin1String("format");
    const bool beep = a.words == QStringList{QStringLiteral("beep")};
    const bool runReader = a.words == QStringList{QStringLiteral("reader")};
    if (!read && !format && !beep && !runReader) {
        printError(
            QStringLiteral("unknown station command '%1' (see orvanta-cli --help)").arg(command));
        return CliBadArguments;
    }
    if (format && !isDigits(a.words[2])) {
        printError(
            QStringLiteral("the card number must be decimal digits, not '%1'").arg(a.words[2]));
        return CliBadArguments;
    }
    // Digits only by now: the fallback stands for a number beyond an int.
    if (format &&
        CardText::parseDecimal(a.words[2], CardText::MaxCardNumber + 1) > CardText::MaxCardNumber) {
        // Larger numbers would be stored modulo 40000 (or as 0 beyond an int): another card's.
        printError(QStringLiteral("a card holds the numbers 0 to %1, not %2")
                       .arg(CardText::MaxCardNumber)
                       .arg(a.words[2]));
        return CliBadArguments;
    }
    if (runReader && a.out.isEmpty()) {
        printError(QStringLiteral("reader needs --out FILE"));
        return CliBadArguments;
    }

    Station station(a);
    if (!station.prepare(runReader))
        return CliFailed;
    if (read)
        return cardRead(station);
    if (beep) {
        station.link().StationBeep();
        return CliOk;
    }
    if (runReader) {
        // The reader never changes the card, and another program may rewrite its file while
        // the reader runs: it leaves the file alone.
        return reader(station, a.out);
    }
    // Only a format changes the card, so only it writes the card file (a stopped format too:
    // the card keeps the cells written so far).
    const int code = cardFormat(station, a.words[2]);
    if (!station.saveCard())
        return CliFailed;
    return code;
}

QString stationCommandsUsage() {
    return QStringLiteral(
        "  card read                       the 128 card cells, one line each: index, TAB, 8 hex\n"
        "                                  digits (empty from a cell that could not be read on)\n"
        "  card format NUMBER              format the card with NUMBER (0 to 39999); exit 0 only\n"
        "                                  when all 128 cells were verified\n"
        "  beep                            the master station beeps\n"
        "  reader --out FILE               the permanent reader: one line per card laid on the\n"
        "                                  station, appended to FILE and printed; SIGINT or\n"
        "                                  SIGTERM writes what is pending and ends it\n"
        "  station commands work on the master station on USB (none found: exit 1), or with\n"
        "  --virtual-station[=FILE] on a simulated one whose card is kept in FILE between runs\n"
        "  --virtual-station-latency=MS  the simulated station takes MS ms for each exchange\n"
        "  (128 lines as card read prints them: index 00 to 7F, TAB, 8 hex digits); only card\n"
        "  format writes FILE. While the reader runs, a change of FILE is a new card laid on\n"
        "  the station and a deleted FILE the card taken away.\n");
}
