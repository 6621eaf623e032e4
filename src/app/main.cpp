// orvanta-terminal: the start and entries desk.
//   orvanta-terminal [--virtual-station] [--virtual-station-latency=MS] [--language=en|ru]
//                    [event.riridur]

#include "appearance.h"
#include "icons.h"
#include "latecompetitors.h"
#include "openevent.h"
#include "riridur.h"
#include "screenshots.h"
#include "setunitmonitor.h"
#include "simulatedstation.h"
#include "startclock.h"
#include "touchwindows.h"
#include "virtualstationwindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>

#ifdef Q_OS_UNIX
#include "unixsignals.h"
#endif

#include <cstdio>
#include <exception>

namespace {
// An error that escapes an event handler is shown, and the terminal goes on.
class TerminalApplication : public QApplication {
public:
    using QApplication::QApplication;
    // Qt delivers events through notify(), so catching here stops an exception before it unwinds
    // through the event loop, which does not support that. The false returned afterwards reports
    // the event as not handled.
    bool notify(QObject *receiver, QEvent *event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception &e) {
            // The message box runs an event loop of its own, so events delivered while it is open
            // come through this function again, nested.
            QMessageBox::critical(activeWindow(), QStringLiteral("Orvanta terminal"),
                                  QString::fromLocal8Bit(e.what()));
        } catch (...) {
            QMessageBox::critical(activeWindow(), QStringLiteral("Orvanta terminal"),
                                  QStringLiteral("Unknown error"));
        }
        return false;
    }
};

// The option is left out of the help text but parsed like the others. With an empty value name it
// is a plain switch; with one, such as "dir", it takes an argument.
QCommandLineOption hidden(const QString &name, const QString &description,
                          const QString &value = QString()) {
    QCommandLineOption option(name, description, value);
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    return option;
}
} // namespace

// Returns 2 for a bad argument, 1 when an exception ends the run, and otherwise the event loop's
// exit code.
int main(int argc, char *argv[]) {
    // The interface scale takes effect only before the application object is made.
    applyStoredScale();
    TerminalApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orvanta-terminal"));
    // No application display name: the platform would add it to every window title, and the
    // main window's title names the terminal already.
    QApplication::setDesktopFileName(QStringLiteral("orvanta-terminal"));
    // Comes after the application object because the icon is painted on a QPixmap, which needs
    // one.
    QApplication::setWindowIcon(appIcon());
    setTerminalFont();
    // The terminal's own light palette also on a dark desktop, or the daylight one.
    applyAppearance(app, StoredSettings().palette());

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Start and entries desk of an orienteering event"));
    parser.addHelpOption();
    const QCommandLineOption virtualStation(
        QStringLiteral("virtual-station"),
        QStringLiteral("Use a simulated master station with a window to lay a card on it."));
    const QCommandLineOption latency(
        QStringLiteral("virtual-station-latency"),
        QStringLiteral("The simulated master station takes MS milliseconds for each exchange, "
                       "as a real one does (0, the default: at once); implies --virtual-station."),
        QStringLiteral("MS"), QStringLiteral("0"));
    const QCommandLineOption language(
        QStringLiteral("language"),
        QStringLiteral("ru (the default): the texts of Local/Strings.txt; en: the terminal's own "
                       "English texts."),
        QStringLiteral("code"), QStringLiteral("ru"));
    const QCommandLineOption reportTranslation =
        hidden(QStringLiteral("report-translation"),
               QStringLiteral("Print the Strings.txt read, the captions it replaced and those it "
                              "has no line for, once the window is up."));
    const QCommandLineOption quitAfterShown =
        hidden(QStringLiteral("quit-after-shown"), QStringLiteral("Quit once the window is up."));
    const QCommandLineOption screenshots =
        hidden(QStringLiteral("screenshots"), QStringLiteral("Save every page as PNG."),
               QStringLiteral("dir"));
    const QCommandLineOption reportReady = hidden(
        QStringLiteral("report-ready"), QStringLiteral("Print \"ready\" once the window is up."));
    parser.addOption(virtualStation);
    parser.addOption(latency);
    parser.addOption(language);
    parser.addOption(reportTranslation);
    parser.addOption(reportReady);
    parser.addOption(quitAfterShown);
    parser.addOption(screenshots);
    parser.addPositionalArgument(QStringLiteral("database"),
                                 QStringLiteral("The event's database file (*.riridur) to open."));
    // process() deals with --help and with unknown options itself and ends the program there, so
    // the code below sees only options that parsed.
    parser.process(app);
    const QString languageCode = parser.value(language);
    if (languageCode != QLatin1String("ru") && languageCode != QLatin1String("en")) {
        std::fprintf(stderr, "orvanta-terminal: unknown language \"%s\" (en or ru)\n",
                     qUtf8Printable(languageCode));
        return 2;
    }

    bool latencyOk = false;
    const int latencyMs = parser.value(latency).toInt(&latencyOk);
    // "abc" and "1.5" fail the conversion and "-5" fails the range test; the default "0" passes.
    if (!latencyOk || latencyMs < 0) {
        std::fprintf(stderr,
                     "orvanta-terminal: --virtual-station-latency needs milliseconds, not \"%s\"\n",
                     qUtf8Printable(parser.value(latency)));
        return 2;
    }

    // Covers building the windows and the whole run. Objects made inside are destroyed in reverse
    // order, so the event, made before the main window, outlives it.
    try {
        OpenEvent::Parts parts;
        // Tests isSet() and not the value, because the latency has the default "0" even when it
        // was not given.
        if (parser.isSet(virtualStation) || parser.isSet(latency))
            parts.station = OpenEvent::virtualStation();
        OpenEvent event(std::move(parts));
        if (SimulatedStation *station = event.simulatedStation())
            station->setLatency(latencyMs, event.pump());

        TRiridur::Options options;
        options.translate = languageCode != QLatin1String("en");
        // Only the first positional argument is used; further ones are ignored.
        if (!parser.positionalArguments().isEmpty())
            options.databaseOnCommandLine = parser.positionalArguments().constFirst();
        // Made before the window, whose options get its size provider, and kept until the event
        // loop ends, because the screenshot slot below uses the same object by reference.
        ScreenshotSizes shotSizes;
        if (parser.isSet(screenshots))
            options.screenSize = shotSizes.provider();
        TRiridur window(event, std::move(options));
        TSetUnitMonitor setUnitMonitor;
        window.setSetUnitMonitor(&setUnitMonitor);
        TLateCompetitors lateCompetitors(&window);
        window.touchWindows().fitAtEveryShowing(&lateCompetitors);
        TStartClock startClock;
        // A window without this attribute does not count towards lastWindowClosed, so a start
        // clock left open does not keep the terminal running. The virtual station's window below
        // gets the same setting.
        startClock.setAttribute(Qt::WA_QuitOnClose, false);
        window.setStartWindows(&lateCompetitors, &startClock);

        // Stays null without a simulated station; that null is then passed on to
        // setVirtualStationWindow() and saveScreenshots().
        std::unique_ptr<VirtualStationWindow> stationWindow;
        if (SimulatedStation *station = event.simulatedStation()) {
            stationWindow = std::make_unique<VirtualStationWindow>(*station, &event.clock());
            stationWindow->setAttribute(Qt::WA_QuitOnClose, false);
            window.addTranslatedWindow(stationWindow.get());
            stationWindow->setCaptions(&window.captions());
        }

#ifdef Q_OS_UNIX
        // Has to live until exec() returns, since its connection to the window ends with it.
        UnixSignals signalsToClose;
        QObject::connect(&signalsToClose, &UnixSignals::terminationRequested, &window,
                         &TRiridur::closeWithoutAsking);
#endif
        QObject::connect(&app, &QApplication::lastWindowClosed, &app, &QApplication::quit);

        window.show();
        window.setVirtualStationWindow(stationWindow.get());
        if (parser.isSet(reportReady)) {
            // Queued, so the line is printed from the event loop after the code that emitted
            // formShown has returned, not in the middle of it.
            QObject::connect(
                &window, &TRiridur::formShown, &window,
                [] {
                    std::fputs("ready\n", stdout);
                    // Output to a pipe is normally buffered in blocks; without the flush a waiting
                    // program might not see the line until the terminal ends.
                    std::fflush(stdout);
                },
                Qt::QueuedConnection);
        }
        if (parser.isSet(reportTranslation)) {
            QObject::connect(
                &window, &TRiridur::formShown, &window,
                [&window] {
                    const TRiridur::Translation &t = window.translation();
                    // One record a line with tabs between the fields, the first naming the kind:
                    // "translation" with file and count, "qt" with a file, "missing" with place
                    // and caption.
                    std::printf("translation\t%s\t%d\n", qUtf8Printable(t.file), t.replaced);
                    std::printf("qt\t%s\n", qUtf8Printable(t.qtFile));
                    for (const UntranslatedCaption &c : t.missing) {
                        QString caption = c.caption;
                        // A line break inside a caption is written as a backslash and an n, so
                        // that each caption stays on one line.
                        caption.replace(u'\n', QLatin1String("\\n"));
                        std::printf("missing\t%s\t%s\n", qUtf8Printable(c.where),
                                    qUtf8Printable(caption));
                    }
                    // Texts the windows set themselves, as far as the start-up showed them.
                    for (const QString &text : window.untranslatedTexts())
                        std::printf("missing\t[text]\t%s\n", qUtf8Printable(text));
                    std::fflush(stdout);
                },
                Qt::QueuedConnection);
        }
        // Connected last on purpose-sensitive ground: queued calls to one receiver run in the
        // order of their connections, so the ready line and the translation report are out before
        // this slot closes the window.
        if (parser.isSet(quitAfterShown) || parser.isSet(screenshots)) {
            // The folder by value: the slot runs after this block has ended.
            const QString dir = parser.value(screenshots);
            QObject::connect(
                &window, &TRiridur::formShown, &window,
                [&, dir] {
                    // With --quit-after-shown alone the folder is empty and the window just
                    // closes. A failed write is reported on stderr but does not change the exit
                    // code.
                    if (!dir.isEmpty() && !saveScreenshots(window, stationWindow.get(),
                                                           &setUnitMonitor, shotSizes, dir))
                        std::fprintf(stderr, "orvanta-terminal: could not write screenshots\n");
                    window.close();
                },
                Qt::QueuedConnection);
        }
        const int code = QApplication::exec();
        return code;
    } catch (const std::exception &e) {
        // No parent, because the main window was either never built or is already destroyed by the
        // time the handler runs; the application object, made outside the try block, still exists.
        QMessageBox::critical(nullptr, QStringLiteral("Orvanta terminal"),
                              QString::fromLocal8Bit(e.what()));
        return 1;
    }
}
