// The copy and paste buttons' windows with real clicks: the export chooser and its ticks, the
// import window pasted from the real clipboard, a column mapped by a click on its header, and a
// copy with "Index" edited and pasted back onto the database file.
#include "clipboardexchange.h"
#include "competitortable.h"
#include "eventfile.h"
#include "eventjournal.h"
#include "eventpump.h"
#include "eventsettings.h"
#include "exportfields.h"
#include "importbox.h"
#include "journalcommands.h"
#include "shownlist.h"
#include "testcaptions.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

class DirectCommands final : public JournalCommands {
public:
    JournalResult runJournal(const std::function<JournalResult()> &command) override {
        return command();
    }
    QString askNewDatabasePath() override { return {}; }
};

// Runs `steps` on the modal window that the next call opens, then closes it with `ok`, so a
// failing step never leaves the window open.
template <typename Window> void onModal(const std::function<bool(Window &)> &steps, bool &passed) {
    QTimer::singleShot(0, [steps, &passed] {
        auto *window = qobject_cast<Window *>(QApplication::activeModalWidget());
        if (!window) {
            passed = false;
            return;
        }
        passed = steps(*window);
        if (window->isVisible())
            window->reject();
    });
}

// Picks `item` in the import window's header chooser with a click on its list.
bool pickInChooser(QComboBox *chooser, const QString &item) {
    if (!chooser->isVisible())
        return false;
    const int index = chooser->findText(item);
    if (index < 0)
        return false;
    chooser->showPopup();
    QAbstractItemView *view = chooser->view();
    const QRect rect = view->visualRect(view->model()->index(index, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    return chooser->isHidden();
}

void clickHeader(TImport_box &box, int column) {
    QHeaderView *header = box.table()->horizontalHeader();
    const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
}

} // namespace

class TestExchangeWindows : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_db;
    SleepingPump m_pump;
    TCompetitorTable m_table;
    TEventSettings m_settings;
    std::unique_ptr<TEventJournal> m_journal;
    TestCaptions m_captions;
    std::unique_ptr<ShownList> m_shown;
    std::unique_ptr<TExportFields> m_export;
    std::unique_ptr<TImport_box> m_import;
    DirectCommands m_commands;
    std::unique_ptr<ClipboardExchange> m_exchange;
    bool m_ctrl = false;
    QString m_path;
    QStringList m_messages;

    QString fieldInFile(const QString &key, const QString &field) const {
        return EventFile(m_db).field(key, field);
    }
    int countInFile() const { return EventFile(m_db).table.Count(); }

    // The copy button, its chooser confirmed with OK once `check` (which may change ticks)
    // held.
    bool copyConfirmed(const std::function<bool(TExportFields &)> &check) {
        bool passed = false;
        onModal<TExportFields>(
            [check](TExportFields &w) {
                if (!check(w))
                    return false;
                QTest::mouseClick(w.okButton(), Qt::LeftButton);
                return true;
            },
            passed);
        m_exchange->LBcopyClick();
        return passed;
    }

    // The paste button, its import window confirmed with OK once it has `title` and `check`
    // held.
    bool pasteConfirmed(const QString &title,
                        const std::function<bool(TImport_box &)> &check = {}) {
        bool passed = false;
        onModal<TImport_box>(
            [&](TImport_box &box) {
                if (box.windowTitle() != title || (check && !check(box)))
                    return false;
                QTest::mouseClick(box.okButton(), Qt::LeftButton);
                return true;
            },
            passed);
        m_exchange->LBpasteClick();
        // Without a window the answer still runs here, while `passed` lives.
        QCoreApplication::processEvents();
        return passed;
    }

private Q_SLOTS:
    void init() {
        m_db = m_dir.filePath(QStringLiteral("event.riridur"));
        QFile::remove(m_db);
        m_table.Clear();
        m_journal = std::make_unique<TEventJournal>(m_table, m_settings, m_pump);
        const QStringList surnames = {QStringLiteral("Иванов"), QStringLiteral("Old"),
                                      QStringLiteral("Петрова")};
        for (int i = 0; i < surnames.size(); ++i) {
            const int row = m_table.AddBlankRecord(TCompetitorTable::keyForNumber(i));
            m_table.SetFieldValue(row, QStringLiteral("NUMBER"), QString::number(5 + i));
            m_table.SetFieldValue(row, QStringLiteral("SURNAME"), surnames[i]);
        }
        QVERIFY(m_journal->OptimizationClick([this] { return m_db; }).ok);
        m_shown = std::make_unique<ShownList>(m_table, m_captions.fieldLists().FieldKeys(),
                                              QLocale(QLocale::Russian, QLocale::Russia));
        m_shown->rebuild();
        m_export = std::make_unique<TExportFields>(m_captions);
        m_import = std::make_unique<TImport_box>(m_captions);
        m_exchange = std::make_unique<ClipboardExchange>(ClipboardExchange::Parts{
            m_table, *m_journal, m_commands, m_captions, *m_shown, *m_export, *m_import});
        m_ctrl = false;
        m_messages.clear();
        m_exchange->setCtrlQuery([this] { return m_ctrl; });
        m_exchange->setPathDialog([this](const PathRequest &request) {
            return request.filter == ClipboardExchange::FileFilter ? m_path : QString();
        });
        m_exchange->setMessage([this](const QString &text, bool) { m_messages.append(text); });
        m_exchange->setAfterImport([this](const CompetitorChanges &changes) {
            m_shown->noteChanges(changes);
            m_shown->rebuild();
        });
    }

    // Rows without a header line: unticking the box, mapping both columns by their header
    // cells, then OK; "by number" comes on by itself and updates number 6, adds number 9.
    void pasteFromClipboardMapColumnsByHeader() {
        QGuiApplication::clipboard()->setText(QStringLiteral("Smith\t6\r\nJones\t9\r\n"));
        bool passed = false;
        onModal<TImport_box>(
            [](TImport_box &box) {
                if (box.windowTitle() != QLatin1String("Import") || box.grid().rowCount() != 2)
                    return false;
                QTest::mouseClick(box.headerIncludedBox(), Qt::LeftButton, {},
                                  QPoint(8, box.headerIncludedBox()->height() / 2));
                if (box.grid().rowCount() != 3 || box.grid().headerCell(0) != QLatin1String("-"))
                    return false;
                clickHeader(box, 1);
                const QRect chooser = box.headerChooser()->geometry();
                if (chooser.width() != box.table()->columnWidth(1) + 2 ||
                    !pickInChooser(box.headerChooser(), QStringLiteral("Number")))
                    return false;
                if (!box.numberButton()->isChecked() || !box.addButton()->isEnabled())
                    return false;
                clickHeader(box, 0);
                if (!pickInChooser(box.headerChooser(), QStringLiteral("Surname")))
                    return false;
                if (box.grid().headerCell(0) != QLatin1String("Surname"))
                    return false;
                QTest::mouseClick(box.okButton(), Qt::LeftButton);
                return true;
            },
            passed);
        m_exchange->LBpasteClick();
        QVERIFY(passed);
        QCOMPARE(m_table.Count(), 4);
        QCOMPARE(fieldInFile(QStringLiteral("c000001"), QStringLiteral("SURNAME")),
                 QStringLiteral("Smith"));
        QCOMPARE(fieldInFile(QStringLiteral("c000003"), QStringLiteral("SURNAME")),
                 QStringLiteral("Jones"));
        QCOMPARE(fieldInFile(QStringLiteral("c000003"), QStringLiteral("NUMBER")),
                 QStringLiteral("9"));
        QCOMPARE(m_shown->count(), 4);
    }

    // A copy with "Index" from the real clipboard, edited and pasted back: the import window
    // offers only "by index" with the key column fixed; the same competitors change in the file.
    void copyWithIndexEditPasteBack() {
        QVERIFY(copyConfirmed([](TExportFields &w) {
            return w.list()->count() == 15 && w.list()->item(0)->checkState() == Qt::Checked;
        }));
        bool passed = false;
        QString text = QGuiApplication::clipboard()->text();
        QVERIFY(text.startsWith(QLatin1String("Index\tNumber\tClass\tSurname\t")));
        QCOMPARE(text.count(QLatin1String("\r\n")), 4);
        text.replace(QStringLiteral("\tПетрова\t"), QStringLiteral("\tПетрова-Сидорова\t"));
        text.replace(QStringLiteral("c000000\t5\t"), QStringLiteral("c000000\t15\t"));
        QGuiApplication::clipboard()->setText(text);

        onModal<TImport_box>(
            [](TImport_box &box) {
                if (!box.grid().hasFixedColumn() || box.headerIncludedBox()->isEnabled() ||
                    !box.indexButton()->isChecked() || box.addButton()->isEnabled() ||
                    box.numberButton()->isEnabled())
                    return false;
                // The fixed column's header opens no chooser.
                clickHeader(box, 0);
                if (box.headerChooser()->isVisible())
                    return false;
                QTest::mouseClick(box.okButton(), Qt::LeftButton);
                return true;
            },
            passed);
        m_exchange->LBpasteClick();
        QVERIFY(passed);
        QCOMPARE(countInFile(), 3);
        QCOMPARE(fieldInFile(QStringLiteral("c000002"), QStringLiteral("SURNAME")),
                 QStringLiteral("Петрова-Сидорова"));
        QCOMPARE(fieldInFile(QStringLiteral("c000000"), QStringLiteral("NUMBER")),
                 QStringLiteral("15"));
        QCOMPARE(m_messages, QStringList{"Added 0, updated 3, skipped 0."});
    }

    // A tick taken away stays away for the next copy; with Ctrl the copy goes to a CSV file,
    // and a paste with Ctrl reads one, counting rows whose first cell is no key.
    void ticksKeptAndCtrlUsesCsvFiles() {
        bool passed = false;
        QVERIFY(copyConfirmed([](TExportFields &w) {
            w.list()->setCurrentRow(2); // Class
            QTest::keyClick(w.list()->viewport(), Qt::Key_Space);
            return !w.choice().ticked(2);
        }));
        QVERIFY(QGuiApplication::clipboard()->text().startsWith(
            QLatin1String("Index\tNumber\tSurname\t")));

        m_ctrl = true;
        m_path = m_dir.filePath(QStringLiteral("out.csv"));
        QVERIFY(copyConfirmed(
            [](TExportFields &w) { return w.list()->item(2)->checkState() == Qt::Unchecked; }));
        QFile out(m_path);
        QVERIFY(out.open(QIODevice::ReadOnly));
        const QByteArray bytes = out.readAll();
        QVERIFY(bytes.startsWith("\xEF\xBB\xBFIndex;Number;Surname;"));

        QFile in(m_dir.filePath(QStringLiteral("in.csv")));
        QVERIFY(in.open(QIODevice::WriteOnly));
        in.write("Index;Surname\r\nc000001;\xD1\xEC\xE8\xF2\r\n12;X\r\n"); // Windows-1251
        in.close();
        m_path = in.fileName();
        QVERIFY(pasteConfirmed(QStringLiteral("Import CSV")));
        QCOMPARE(fieldInFile(QStringLiteral("c000001"), QStringLiteral("SURNAME")),
                 QStringLiteral("Смит"));
        QCOMPARE(countInFile(), 3);
        QCOMPARE(m_messages,
                 QStringList{"Added 0, updated 1, skipped 1.\n\n• Rows not imported because their "
                             "first cell is not a competitor key: 1."});
        QCOMPARE(m_exchange->csvFiles().writeEncoding(), TextTable::Encoding::CodePage1251);

        // Cancelled file choice and an exit of the window change nothing.
        m_path.clear();
        m_exchange->LBpasteClick();
        m_ctrl = false;
        QGuiApplication::clipboard()->setText(QStringLiteral("Surname\r\nNobody\r\n"));
        onModal<TImport_box>(
            [](TImport_box &box) {
                QTest::mouseClick(box.exitButton(), Qt::LeftButton);
                return true;
            },
            passed);
        m_exchange->LBpasteClick();
        QVERIFY(passed);
        QCOMPARE(m_table.Count(), 3);
    }

    // With Ctrl and a path ending in ".xml" the copy writes an IOF XML start list; the paste of
    // one shows its persons in the import window with the columns mapped and "by number" taken,
    // and OK updates the competitors. A document that is not IOF XML tells why and opens no
    // window.
    void ctrlExchangesIofXml() {
        m_ctrl = true;
        m_path = m_dir.filePath(QStringLiteral("list.xml"));
        QVERIFY(copyConfirmed([](TExportFields &) { return true; }));
        QFile file(m_path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray doc = file.readAll();
        file.close();
        QVERIFY(doc.contains("<StartList"));
        QVERIFY(doc.contains("<Family>Петрова</Family>"));
        doc.replace("<Family>Old</Family>", "<Family>New</Family>");
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(doc);
        file.close();

        const QStringList &names = m_captions.fieldLists().FieldNames();
        QVERIFY(pasteConfirmed(QStringLiteral("Import IOF XML"), [&](TImport_box &box) {
            return box.grid().rowCount() == 4 && box.grid().headerCell(0) == names[0] &&
                   box.grid().headerCell(1) == names[2] && box.numberButton()->isChecked();
        }));
        QCOMPARE(fieldInFile(QStringLiteral("c000001"), QStringLiteral("SURNAME")),
                 QStringLiteral("New"));
        QCOMPARE(countInFile(), 3);
        QCOMPARE(m_messages, QStringList{"Added 0, updated 3, skipped 0."});

        m_messages.clear();
        const QByteArray before = EventFile(m_db).table.Fields(0).join(u'|').toUtf8();
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("<?xml version=\"1.0\"?><ResultList/>");
        file.close();
        bool passed = false;
        onModal<TImport_box>([](TImport_box &) { return true; }, passed);
        m_exchange->LBpasteClick();
        QCoreApplication::processEvents();
        QVERIFY(!passed);
        QCOMPARE(m_messages.size(), 1);
        QVERIFY2(m_messages.front().contains(QLatin1String("root element")),
                 qPrintable(m_messages.front()));
        QCOMPARE(m_table.Count(), 3);
        QCOMPARE(EventFile(m_db).table.Fields(0).join(u'|').toUtf8(), before);
    }
};

QTEST_MAIN(TestExchangeWindows)
#include "test_exchangewindows.moc"
