/*
 * Clicks the buttons of an on-screen keyboard and checks what arrives in a line edit beside it,
 * and that the focus stays where it was. The window, edit and keyboard are built anew before each
 * test and deleted after it, so no text or shift state carries over. Test bodies press keys
 * through tap and then compare the edit's text. The edit has to hold the focus before the first
 * tap, because the keyboard is expected to type into the focused widget.
 */
#include "touchkeyboard.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

class TestTouchKeyb : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void typesIntoFocusedEditAndKeepsFocus();
    void backspaceArrowsAndSpace();
    void shiftAppliesToOneKey();
    void cyrillicLayout();
    void enterReachesTheControl();
    void noFocusedControlIsHarmless();

private:
    // Clicks the character key that shows `caption`, or the special key named `name`.
    void tap(const QString &captionOrName);

    QWidget *m_window = nullptr;
    QLineEdit *m_edit = nullptr;
    TouchKeyb *m_keyboard = nullptr;
};

void TestTouchKeyb::init() {
    m_window = new QWidget;
    auto *layout = new QVBoxLayout(m_window);
    m_edit = new QLineEdit(m_window);
    m_keyboard = new TouchKeyb(m_window);
    layout->addWidget(m_edit);
    layout->addWidget(m_keyboard);
    m_window->resize(1000, 260);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    m_window->activateWindow();
    m_edit->setFocus();
    QCOMPARE(QApplication::focusWidget(), m_edit);
}

void TestTouchKeyb::cleanup() {
    // The edit and the keyboard are children of the window and are deleted with it; init sets both
    // pointers again.
    delete m_window;
    m_window = nullptr;
}

void TestTouchKeyb::tap(const QString &captionOrName) {
    // Object names are tried first, so "Space" or "Left" picks a special key. The fallback
    // compares captions exactly, case included, and only on unnamed buttons, so a special key's
    // caption cannot match.
    QToolButton *button = m_keyboard->findChild<QToolButton *>(captionOrName);
    if (!button) {
        const auto keys = m_keyboard->findChildren<QToolButton *>();
        for (QToolButton *key : keys) {
            if (key->text() == captionOrName && key->objectName().isEmpty())
                button = key;
        }
    }
    // Stops before a click on a null button. It leaves only tap, so the calling test runs on,
    // already marked as failed.
    QVERIFY2(button, qPrintable(captionOrName));
    QTest::mouseClick(button, Qt::LeftButton);
}

void TestTouchKeyb::typesIntoFocusedEditAndKeepsFocus() {
    QCOMPARE(m_keyboard->height(), TouchKeyb::PanelHeight);
    for (const QString &key : {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("."),
                               QStringLiteral("5"), QStringLiteral("a")})
        tap(key);
    QCOMPARE(m_edit->text(), QStringLiteral("12.5a"));
    QCOMPARE(QApplication::focusWidget(), m_edit);
}

void TestTouchKeyb::backspaceArrowsAndSpace() {
    m_edit->setText(QStringLiteral("abc"));
    tap(QStringLiteral("Backspace"));
    QCOMPARE(m_edit->text(), QStringLiteral("ab"));
    // Left puts the cursor between a and b, so the space gives "a b"; Right then passes the b and
    // x lands at the end.
    tap(QStringLiteral("Left"));
    tap(QStringLiteral("Space"));
    QCOMPARE(m_edit->text(), QStringLiteral("a b"));
    tap(QStringLiteral("Right"));
    tap(QStringLiteral("x"));
    QCOMPARE(m_edit->text(), QStringLiteral("a bx"));
    QCOMPARE(QApplication::focusWidget(), m_edit);
}

void TestTouchKeyb::shiftAppliesToOneKey() {
    tap(QStringLiteral("Shift"));
    QVERIFY(m_keyboard->isShifted());
    tap(QStringLiteral("Q")); // the captions show the shifted texts
    // Found only if the captions went back to lower case after Q.
    tap(QStringLiteral("q"));
    tap(QStringLiteral("Shift"));
    tap(QStringLiteral(":"));
    QCOMPARE(m_edit->text(), QStringLiteral("Qq:"));
    QVERIFY(!m_keyboard->isShifted());
}

void TestTouchKeyb::cyrillicLayout() {
    tap(QStringLiteral("Language"));
    QVERIFY(m_keyboard->isCyrillic());
    tap(QStringLiteral("Shift"));
    tap(QStringLiteral("Й"));
    tap(QStringLiteral("ё"));
    // Back to the Latin layout, without which no key shows "q".
    tap(QStringLiteral("Language"));
    tap(QStringLiteral("q"));
    QCOMPARE(m_edit->text(), QStringLiteral("Йёq"));
    QCOMPARE(QApplication::focusWidget(), m_edit);
}

void TestTouchKeyb::enterReachesTheControl() {
    int returns = 0;
    connect(m_edit, &QLineEdit::returnPressed, this, [&] { ++returns; });
    tap(QStringLiteral("Enter"));
    QCOMPARE(returns, 1);
}

void TestTouchKeyb::noFocusedControlIsHarmless() {
    m_edit->clearFocus();
    QVERIFY(!QApplication::focusWidget());
    tap(QStringLiteral("z"));
    tap(QStringLiteral("Backspace"));
    QCOMPARE(m_edit->text(), QString());
    QVERIFY(!QApplication::focusWidget()); // the keyboard did not take the focus either
}

QTEST_MAIN(TestTouchKeyb)
#include "test_touchkeyboard.moc"
