// The list output window driven through its controls, with the save dialog, the font dialog
// and the settings store answered by the test.
#include "iofschema.h"
#include "outlistwindow.h"
#include "pdftext.h"
#include "printfixture.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

using S = ListOutputSettings;

// Keeps the rows in the order shown, so comparing the result checks the order of the groups as
// well as their names.
QStringList itemTexts(const QListWidget *list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out.append(list->item(i)->text());
    return out;
}

} // namespace

// One object runs all the tests: the table and event are filled once and shared, while each test
// builds its own window on them. The dialogs never open. The window calls the hooks from
// options(), which answer from m_answer and record the request in m_asked, so a test sets the
// answer before clicking OK and reads the request afterwards.
class TestOutListWindow : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    TCompetitorTable m_table;
    TEventSettings m_event;
    // An empty string stands for a cancelled dialog. The value carries over from one test to the
    // next, so a test that saves sets it first.
    QString m_answer; // what the save dialog answers
    PathRequest m_asked;
    // Numbers the settings file. It changes before each test and each data row but not within one,
    // so nothing saved by an earlier row is read, while two windows of the same test share a
    // store.
    int m_store = 0;

    // The save hook captures this object, so the options must not outlive it. Calling this twice
    // in one test gives the same settings file.
    TOutList::Options options() {
        TOutList::Options o;
        o.askPath = [this](const PathRequest &r) {
            m_asked = r;
            return m_answer;
        };
        // Answers at once with a font five points larger, such as 15 for 10, so that the choice
        // differs from the font passed in.
        o.askFont = [](const QFont &f) -> std::optional<QFont> {
            QFont bigger = f;
            bigger.setPointSize(f.pointSize() + 5);
            return bigger;
        };
        // A single competitor is enough to give the shown list its one group.
        o.shownKeys = [] { return QStringList{TCompetitorTable::keyForNumber(1)}; };
        const QString ini = m_dir.filePath(QStringLiteral("store%1.ini").arg(m_store));
        // The path is captured by value, and each call opens a new QSettings that the caller owns.
        // Destroying it writes pending values to the file, where the next one opened can read
        // them.
        o.settings = [ini] { return std::make_unique<QSettings>(ini, QSettings::IniFormat); };
        o.locale = QLocale(QLocale::English);
        return o;
    }
    // Looks up a descendant by object name and type. A missing control, or one of another type,
    // ends the whole run through qFatal, so callers use the result without a null check.
    template <typename T> static T *child(QWidget &w, const char *name) {
        T *found = w.findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }

private Q_SLOTS:
    void initTestCase() { fillPrintEvent(m_table, m_event); }
    // Qt Test calls this before every test function and again before every data row, so the first
    // store is number 1.
    void init() { ++m_store; }

    void settingsWidensTheWindow() {
        QWidget main;
        main.setGeometry(100, 100, 1000, 800);
        TOutList w(m_table, m_event, options(), &main);
        // prepare() comes before show() because it sets the opening width, as the second call
        // below shows by bringing a widened window back to narrow.
        w.prepare();
        w.show();
        QCOMPARE(w.width(), TOutList::NarrowWidth);
        QVERIFY(!child<QWidget>(w, "SettingsPanel")->isVisible());
        QTest::mouseClick(child<QPushButton>(w, "SettingsBtn"), Qt::LeftButton);
        // Wide enough for the settings beside the list.
        QVERIFY(w.width() >= TOutList::WideWidth);
        QCOMPARE(w.width(), w.sizeHint().width());
        QVERIFY(child<QWidget>(w, "SettingsPanel")->isVisible());
        QVERIFY(child<QWidget>(w, "SaveSettings")->isVisible());
        // Centred (an odd width rounds by a pixel either way).
        QVERIFY(qAbs(w.geometry().center().x() - main.geometry().center().x()) <= 2);
        // The next opening is narrow again.
        w.hide();
        w.prepare();
        QCOMPARE(w.width(), TOutList::NarrowWidth);
    }

    void listTypeFillsTheCheckList_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("groups");
        // The enum value doubles as the row of the type box, so the order of that box and of the
        // enum must agree. Competitors without a value form the "(blank)" group, which comes last.
        QTest::newRow("class") << int(S::ByClass) << QStringList{"M21", "W21", "(blank)"};
        QTest::newRow("start minute")
            << int(S::ByStartTime) << QStringList{"10:01", "10:02", "(blank)"};
        QTest::newRow("club") << int(S::ByClub) << QStringList{"Lynx", "Oka", "(blank)"};
        QTest::newRow("shown") << int(S::Shown) << QStringList{"Shown list"};
    }
    void listTypeFillsTheCheckList() {
        QFETCH(int, type);
        QFETCH(QStringList, groups);
        TOutList w(m_table, m_event, options());
        w.prepare();
        auto *typeBox = child<QComboBox>(w, "TypeCB");
        QCOMPARE(typeBox->count(), 4);
        typeBox->setCurrentIndex(type);
        auto *list = child<QListWidget>(w, "CLB");
        QCOMPARE(itemTexts(list), groups);
        // Choosing a type leaves all its groups ticked and loads that type's default list name.
        QCOMPARE(w.tickedIds().size(), groups.size());
        QCOMPARE(child<QLineEdit>(w, "ListNameEdit")->text(), S::defaults(S::Type(type)).listName);

        auto *all = child<QCheckBox>(w, "SelectAll");
        // The box starts on, so this click clears the rows: with three groups the ticked count
        // goes 3, 0, 1 by hand, then 3 again. In the "shown" row the only group is ticked by hand,
        // and the last click must still leave it ticked, so the box must not switch itself on to
        // follow the rows.
        all->click();
        QVERIFY(w.tickedIds().isEmpty());
        list->item(0)->setCheckState(Qt::Checked);
        QCOMPARE(w.tickedIds().size(), 1);
        all->click();
        QCOMPARE(w.tickedIds().size(), groups.size());
    }

    void okWritesTheChosenFile_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("written");
        QTest::newRow("pdf") << "list.pdf" << true;
        QTest::newRow("html") << "list.html" << true;
        QTest::newRow("unknown type") << "list.txt" << false;
        QTest::newRow("dialog cancelled") << "" << false;
    }
    void okWritesTheChosenFile() {
        QFETCH(QString, name);
        QFETCH(bool, written);
        TOutList w(m_table, m_event, options());
        w.prepare();
        child<QComboBox>(w, "TypeCB")->setCurrentIndex(S::ByClass);
        // Row 1 is W21 because the class groups come as M21, W21, (blank).
        child<QListWidget>(w, "CLB")->item(1)->setCheckState(Qt::Unchecked); // no W21
        // The empty name is passed on as it is, since filePath() would turn it into the path of
        // the directory and the dialog would no longer look cancelled.
        m_answer = name.isEmpty() ? QString() : m_dir.filePath(name);
        w.show();
        QTest::mouseClick(child<QPushButton>(w, "OK"), Qt::LeftButton);
        // The hook records the request before it answers, so these checks hold for the cancelled
        // row too.
        QCOMPARE(m_asked.mode, PathRequest::Mode::Save);
        QVERIFY(m_asked.filter.contains(QStringLiteral("*.pdf")));
        QVERIFY(m_asked.filter.contains(QStringLiteral("*.html")));
        // A refused file type and a cancelled dialog both leave the window open and not accepted,
        // so the user can try again.
        QCOMPARE(w.result() == QDialog::Accepted, written);
        QCOMPARE(w.isVisible(), !written);
        if (name == QLatin1String("list.txt"))
            QVERIFY(w.lastError().contains(QStringLiteral(".pdf")));
        if (!written)
            return;
        QString text;
        if (name.endsWith(QLatin1String(".pdf"))) {
            // Without the tool only the text checks are skipped; the window's result has been
            // checked by now.
            SKIP_WITHOUT_PDFTOTEXT();
            text = pdfText(m_answer);
        } else {
            QFile f(m_answer);
            QVERIFY(f.open(QIODevice::ReadOnly));
            text = QString::fromUtf8(f.readAll());
        }
        QVERIFY(text.contains(QStringLiteral("Brown Tom")));
        QVERIFY(text.contains(QStringLiteral("Black Ivo")));
        // Smith must be missing because the W21 group was unticked.
        QVERIFY(!text.contains(QStringLiteral("Smith")));
        QVERIFY(text.contains(QStringLiteral("Spring cup")));
        QFile::remove(m_answer);
    }

    // The two start lists and the entry list also go out as IOF XML 3.0, with the competitors
    // of the ticked groups; the shown list does not.
    void okWritesIofXml_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("root");
        QTest::newRow("by class") << int(S::ByClass) << QByteArray("<StartList");
        QTest::newRow("by start time") << int(S::ByStartTime) << QByteArray("<StartList");
        QTest::newRow("by club") << int(S::ByClub) << QByteArray("<EntryList");
        QTest::newRow("shown") << int(S::Shown) << QByteArray();
    }
    void okWritesIofXml() {
        QFETCH(int, type);
        QFETCH(QByteArray, root);
        TOutList w(m_table, m_event, options());
        w.prepare();
        child<QComboBox>(w, "TypeCB")->setCurrentIndex(type);
        QListWidget *groups = child<QListWidget>(w, "CLB");
        // All but the first group are ticked. The shown list has just one group, so nothing is
        // ticked there, yet the error expected below is still the one that names the file types.
        for (int i = 0; i < groups->count(); ++i)
            groups->item(i)->setCheckState(i == 0 ? Qt::Unchecked : Qt::Checked);
        m_answer = m_dir.filePath(QStringLiteral("list.xml"));
        // The rows share one directory and file name, so a file left by an earlier row would make
        // the "shown" row look as if it had written one.
        QFile::remove(m_answer);
        w.show();
        QTest::mouseClick(child<QPushButton>(w, "OK"), Qt::LeftButton);
        QCOMPARE(m_asked.filter.contains(QStringLiteral("IOF XML 3.0 (*.xml)")), !root.isEmpty());
        QCOMPARE(QFile::exists(m_answer), !root.isEmpty());
        if (root.isEmpty()) {
            QVERIFY(w.lastError().contains(QStringLiteral(".html")));
            return;
        }
        QFile f(m_answer);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray doc = f.readAll();
        QVERIFY(doc.contains(root));
        // One person element per competitor of the ticked groups.
        int ticked = 0;
        // Works out the expected number without the window: mid(1) drops the first group to match
        // the ticks above, and each remaining group is made alone with the default settings.
        // value(0) gives an empty group if nothing was made, which adds 0.
        for (const ListGroup &g :
             ListMaker(m_table, m_event).groupsOf(S::Type(type), QStringList()).mid(1))
            ticked += int(ListMaker(m_table, m_event)
                              .make(S::defaults(S::Type(type)), {g.id}, QStringList())
                              .groups.value(0)
                              .keys.size());
        // Without this, a document with no competitors would match an expected count of 0.
        QVERIFY(ticked > 0);
        QCOMPARE(int(doc.count("<Family>")), ticked);
        // Validation runs only where nothing it needs is missing; an empty string from
        // validateFile means the document passed.
        if (IofSchema::missing().isEmpty())
            QCOMPARE(IofSchema::validateFile(m_answer), QString());
    }

    void okPrintsThroughThePrintDialog_data() {
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("printed") << true;
        QTest::newRow("print dialog cancelled") << false;
    }
    void okPrintsThroughThePrintDialog() {
        QFETCH(bool, confirmed);
        const QString path = m_dir.filePath(QStringLiteral("printed.pdf"));
        QFile::remove(path);
        TOutList::Options o = options();
        // Sends the printer to a PDF file, so the test needs no device. The path is set even when
        // the answer is a cancel, so a window that printed anyway would leave a file there and
        // fail the check below.
        o.askPrinter = [&](QPrinter &printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            return confirmed;
        };
        TOutList w(m_table, m_event, o);
        w.prepare();
        child<QComboBox>(w, "TypeCB")->setCurrentIndex(S::ByStartTime);
        child<QComboBox>(w, "OutputCB")->setCurrentIndex(TOutList::ToPrinter);
        w.show();
        QTest::mouseClick(child<QPushButton>(w, "OK"), Qt::LeftButton);
        QCOMPARE(w.result() == QDialog::Accepted, confirmed);
        QCOMPARE(QFile::exists(path), confirmed);
        if (!confirmed)
            return;
        SKIP_WITHOUT_PDFTOTEXT();
        const QString text = pdfText(path);
        QVERIFY(text.contains(QStringLiteral("10:01")));
        QVERIFY(text.contains(QStringLiteral("Green Eva")));
        QVERIFY(text.contains(QStringLiteral("Page 1 of 1")));
    }

    // The first window is destroyed at the end of the inner block, so the second can get the
    // settings only from the store they share.
    void savedSettingsComeBack() {
        S saved;
        {
            TOutList w(m_table, m_event, options());
            w.prepare();
            // The type is chosen before anything is edited, because changing it loads that type's
            // own settings into the form.
            child<QComboBox>(w, "TypeCB")->setCurrentIndex(S::ByClub);
            child<QLineEdit>(w, "TitleEdit")->setText(QStringLiteral("Entries"));
            child<QCheckBox>(w, "OrganizersCB")->setChecked(false);
            child<QComboBox>(w, "OutputByCB")->setCurrentIndex(S::Secretary);
            child<QCheckBox>(w, "IgnoreBlankCB")->setChecked(true);
            // Sort by club: the first sort field is removed, TEAM added after NAME.
            auto *sortSel = child<QListWidget>(w, "SelLB");
            // Removing the first sort field leaves NAME; TEAM is then added twice but must appear
            // once, giving NAME, TEAM.
            sortSel->setCurrentRow(0);
            child<QToolButton>(w, "SortRemove")->click();
            child<QListWidget>(w, "FullLB")->setCurrentRow(4); // TEAM
            child<QToolButton>(w, "SortAdd")->click();
            child<QToolButton>(w, "SortAdd")->click(); // once only
            // The second chosen field moved up, its layout changed through the controls.
            auto *fieldSel = child<QListWidget>(w, "FieldSelLB");
            // The selection moves up with the field, from row 1 to row 0, so the width, separator
            // and style set next apply to that same field, NAME.
            fieldSel->setCurrentRow(1);
            child<QToolButton>(w, "FieldUp")->click();
            QCOMPARE(fieldSel->currentRow(), 0);
            auto *width = child<QLineEdit>(w, "WidthEdit");
            // Selecting the old width makes the typed digits replace it. Key clicks are used
            // because setText() does not emit textEdited as typing does.
            width->selectAll();
            QTest::keyClicks(width, QStringLiteral("55"));
            // The buttons are picked by their position among the group's children, so reordering
            // them changes which one is clicked: the third is the new line in the cell, and the
            // second style is capitals.
            qobject_cast<QRadioButton *>(
                child<QWidget>(w, "SeparatorGroup")->findChildren<QRadioButton *>().at(2))
                ->click();
            qobject_cast<QRadioButton *>(
                child<QWidget>(w, "StyleGroup")->findChildren<QRadioButton *>().at(1))
                ->click();
            child<QPushButton>(w, "ListFont")->click();
            // Taken before saving, so the second window is compared with what the form held and
            // not with what the store returned.
            saved = w.formSettings();
            QCOMPARE(saved.sortKeys, (QStringList{"NAME", "TEAM"}));
            QCOMPARE(saved.fields[0].key, QStringLiteral("NAME"));
            QCOMPARE(saved.fields[0].widthMm, 55);
            QCOMPARE(saved.fields[0].separator, S::NewLineInCell);
            QVERIFY(saved.fields[0].caps);
            QVERIFY(!saved.fonts[S::ListFont].isEmpty());
            QCOMPARE(saved.outputBy, S::Secretary);
            child<QToolButton>(w, "SaveSettings")->click();
        }
        TOutList again(m_table, m_event, options());
        again.prepare();
        child<QComboBox>(again, "TypeCB")->setCurrentIndex(S::ByClub);
        QCOMPARE(again.formSettings(), saved);
        QCOMPARE(child<QLineEdit>(again, "WidthEdit")->text(), QStringLiteral("55"));
        // Another list type keeps its own settings.
        child<QComboBox>(again, "TypeCB")->setCurrentIndex(S::ByClass);
        // Nothing was saved for this type in this store, so it must show its defaults; saving the
        // club list must not spill into it.
        QCOMPARE(again.formSettings(), S::defaults(S::ByClass));
        // The window opens on the type it showed last, with that type's saved settings.
        child<QComboBox>(again, "TypeCB")->setCurrentIndex(S::ByClub);
        again.prepare();
        QCOMPARE(again.formSettings(), saved);
    }
};

QTEST_MAIN(TestOutListWindow)
#include "test_outlistwindow.moc"
