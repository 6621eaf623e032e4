// What the hardware page says after a card operation: the station missing, the station there
// but out of reach, no card on it, and each operation's own outcome.
#include "cardreport.h"
#include "cardrig.h"
#include "hidapitransport.h"
#include "testcaptions.h"

#include <QTest>

#include <cerrno>
#include <cstring>

namespace {

// A station that is plugged in but whose device node this user may not open.
class DeniedTransport final : public StationTransport {
public:
    bool open() override { return false; }
    void close() override {}
    bool isOpen() const override { return false; }
    OpenFailure openFailure() const override { return OpenFailure::AccessDenied; }
    int write(const QByteArray &) override { return -1; }
    // Even the failed read leaves 64 zero bytes in the buffer, so only the -1 tells that nothing
    // arrived, not the content.
    int read(QByteArray &buffer, int) override {
        buffer.fill('\0', 64);
        return -1;
    }
};

// CardOn, NoCard and Unplugged are states of the rig's simulated station. Denied is not: it runs
// over a second link built on DeniedTransport.
enum class Setup { CardOn, NoCard, Unplugged, Denied };

} // namespace

Q_DECLARE_METATYPE(Setup)
Q_DECLARE_METATYPE(CardReport::Kind)

class TestCardReport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void stationAndCardFailuresAreToldApart_data();
    void stationAndCardFailuresAreToldApart();
    void openFailureFromTheSystemsError_data();
    void openFailureFromTheSystemsError();
    void outcomesOfTheOperations();
};

// The says column is a fragment the report must contain, not the whole sentence. Each failure is
// recognised by its remedy: lay the card, plug in the station, or install the rules file.
void TestCardReport::stationAndCardFailuresAreToldApart_data() {
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<CardReport::Kind>("kind");
    QTest::addColumn<QString>("says");
    QTest::newRow("card on the station") << Setup::CardOn << CardReport::Kind::Done << "formatted";
    QTest::newRow("no card") << Setup::NoCard << CardReport::Kind::NoCard
                             << "Lay the card on the station";
    QTest::newRow("station unplugged")
        << Setup::Unplugged << CardReport::Kind::NoStation << "Plug the station in";
    QTest::newRow("no access to the station")
        << Setup::Denied << CardReport::Kind::NoAccess << "70-orvanta-master-station.rules";
}

// A format and a battery check against each state of the station: the same report for both
// whatever failed, and only a card on a station that opens does the work.
void TestCardReport::stationAndCardFailuresAreToldApart() {
    QFETCH(Setup, setup);
    QFETCH(CardReport::Kind, kind);
    QFETCH(QString, says);
    CardRig rig;
    DeniedTransport denied;
    // Locals are destroyed in reverse order, so with transport, link and cards declared in this
    // order each one outlives what was built on it. The clock and pump come from the rig, which is
    // declared earlier still.
    TStationLink deniedLink(denied);
    CardOperations deniedCards(deniedLink, rig.clock, rig.pump);
    // The two references choose the link and cards once, so everything below runs the same for all
    // four setups. Both must switch together, since the trace is taken from the pair.
    TStationLink &link = setup == Setup::Denied ? deniedLink : rig.link;
    CardOperations &cards = setup == Setup::Denied ? deniedCards : rig.cards;
    if (setup == Setup::NoCard)
        rig.station.takeCardAway();
    if (setup == Setup::Unplugged)
        rig.station.setConnected(false);
    TestCaptions captions;
    const CardReports reports(captions);

    OperationTrace::Mark before = OperationTrace::mark(link, cards);
    const FormatResult formatted = cards.FormatCard(QStringLiteral("25"), false);
    const CardReport format =
        reports.format(OperationTrace::since(before, link, cards), formatted, QStringLiteral("25"));
    QCOMPARE(format.kind, kind);
    QVERIFY2(format.text.contains(says), qPrintable(format.text));

    // The trace covers what happened since its mark. Without a new mark here, the format would
    // count as part of the battery check.
    before = OperationTrace::mark(link, cards);
    const bool checked = cards.BatCheck();
    const CardReport battery = reports.serviceCard(OperationTrace::since(before, link, cards),
                                                   checked, CardReports::ServiceCard::BatteryCheck);
    if (kind == CardReport::Kind::Done) {
        QCOMPARE(battery.kind, CardReport::Kind::Done);
        QVERIFY2(battery.text.contains(QStringLiteral("battery")), qPrintable(battery.text));
    } else {
        QCOMPARE(battery.kind, kind);
        // The text must match as well as the kind: these failures are described by the state of
        // the station, not by the operation that met them.
        QCOMPARE(battery.text, format.text);
    }
}

void TestCardReport::openFailureFromTheSystemsError_data() {
    using F = StationTransport::OpenFailure;
    QTest::addColumn<int>("openErrno");
    QTest::addColumn<QString>("hidapiError");
    QTest::addColumn<F>("failure");
    // The wording of strerror depends on the system and its locale, so the expected message is
    // built from it at run time and not written out as a literal.
    const QString denied = QString::fromLocal8Bit(std::strerror(EACCES));
    QTest::newRow("EACCES") << EACCES << QString() << F::AccessDenied;
    QTest::newRow("EPERM") << EPERM << QString() << F::AccessDenied;
    // The error number is 0 here, so only the end of the message can lead to AccessDenied. With
    // neither a number nor a message the result is Other.
    QTest::newRow("errno lost, hidapi names it")
        << 0 << QStringLiteral("Failed to open a device with path '/dev/hidraw3': ") + denied
        << F::AccessDenied;
    QTest::newRow("gone meanwhile") << ENOENT << QString() << F::Other;
    QTest::newRow("nothing said") << 0 << QString() << F::Other;
}

void TestCardReport::openFailureFromTheSystemsError() {
    QFETCH(int, openErrno);
    QFETCH(QString, hidapiError);
    QFETCH(StationTransport::OpenFailure, failure);
    QCOMPARE(classifyOpenFailure(openErrno, hidapiError), failure);
}

// Each operation's sentence, with a translated caption where one is given.
void TestCardReport::outcomesOfTheOperations() {
    CardRig rig;
    TestCaptions captions;
    // The number replaces %1 in canonical form, so 025 is shown as 25. Only this caption is set;
    // the later checks expect the English sentences for the rest.
    captions.set(QStringLiteral("CardFormatted"), QStringLiteral("Чип %1 отформатирован"));
    const CardReports reports(captions);
    // Puts the mark right before the operation and takes the trace right after it, so each report
    // sees only its own operation. Results such as the FormatResult come out through variables
    // captured by reference.
    const auto run = [&](const std::function<void()> &operation) {
        const OperationTrace::Mark before = OperationTrace::mark(rig.link, rig.cards);
        operation();
        return OperationTrace::since(before, rig.link, rig.cards);
    };

    FormatResult result;
    OperationTrace trace = run([&] { result = rig.cards.FormatCard(QStringLiteral("025"), true); });
    QCOMPARE(reports.format(trace, result, QStringLiteral("025")).text,
             QStringLiteral("Чип 25 отформатирован"));

    // A card that takes no write at cell 40: the cells before it were written.
    rig.setCell(40, "DEADBEEF");
    rig.station.setReadOnlyCell(40, true);
    trace = run([&] { result = rig.cards.FormatCard(QStringLiteral("26"), false); });
    CardReport report = reports.format(trace, result, QStringLiteral("26"));
    QCOMPARE(report.kind, CardReport::Kind::Failed);
    QVERIFY2(report.text.startsWith(QStringLiteral("Card NOT formatted: 40 of 128")),
             qPrintable(report.text));
    rig.station.setReadOnlyCell(40, false);

    // Three punches on the card, then the card taken off after the first cells.
    rig.setCell(4, "08000000");
    rig.setCell(6, "1F0A0000");
    rig.setCell(7, "200A0100");
    rig.setCell(8, "210A0200");
    const auto readPunches = [&] {
        CardListResult list;
        const OperationTrace t = run([&] {
            QList<CardOperations::Punch> punches;
            rig.link.OpenStation();
            const QString cell4 = rig.cards.ReadCell(QStringLiteral("04"), CellForm::Held);
            // If cell 4 cannot be read, ReadPunches is not called at all. Punches found before a
            // failure stay in the list, which lets the report give a partial count although ok is
            // false.
            list.ok =
                !cell4.isEmpty() && rig.cards.ReadPunches(CardText::lastUsedCell(cell4), punches);
            for (const CardOperations::Punch &p : punches)
                list.items.append(QString::number(p.stationCode));
            rig.link.CloseStation();
        });
        return reports.punches(t, list);
    };
    QCOMPARE(readPunches().text, QStringLiteral("Punches read: 3"));
    rig.station.takeCardAwayAfter(3);
    report = readPunches();
    QCOMPARE(report.kind, CardReport::Kind::Failed);
    QVERIFY2(report.text.startsWith(QStringLiteral("Only 1 punches read")),
             qPrintable(report.text));

    // The step before took the card off, so it has to be laid back before the whole card can be
    // read.
    rig.station.layCard();
    int rows = 0;
    CardGrid grid;
    bool ok = false;
    trace = run([&] { ok = rig.cards.ReadCard(grid, &rows); });
    QCOMPARE(reports.cardRead(trace, ok, rows).text, QStringLiteral("Card read: all 128 cells"));
    // No single cell is read here: the trace of the successful card read serves, and the value
    // comes straight from the simulated card.
    QCOMPARE(reports.cellRead(trace, QStringLiteral("06"), rig.cell(6)).text,
             QStringLiteral("Cell 06 read: 1F0A0000"));
    QCOMPARE(reports.readerWithoutFile().kind, CardReport::Kind::Warning);
}

QTEST_GUILESS_MAIN(TestCardReport)
#include "test_cardreport.moc"
