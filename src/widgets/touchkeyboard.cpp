/*
 * Lays out an on-screen keyboard from a table of character rows plus a few hand-placed special
 * keys, and turns each click into a synthetic key event. Character keys go through typeCharacter,
 * which picks one of four texts by layout and shift; the special keys that type or move the cursor
 * call sendKey directly. The two flags m_cyrillic and m_shifted decide both what is typed and what
 * the keys show, so their setters finish with updateCaptions. The keyboard's icon is painted at
 * the end.
 */
#include "touchkeyboard.h"

#include "paintedicon.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QToolButton>

namespace {

// One row of character keys: the four texts of each key, position by position, in the order
// Latin, Latin with shift, Cyrillic, Cyrillic with shift.
struct KeyRow {
    int row;
    int firstColumn; // in half-key columns
    // The four strings run in parallel: index i in each belongs to the same physical key, so they
    // must have equal lengths. In the second row, index 0 gives q, Q, й and Й.
    const char16_t *latin;
    const char16_t *latinShifted;
    const char16_t *cyrillic;
    const char16_t *cyrillicShifted;
};

// The usual desktop layouts (the Cyrillic one as on Russian keyboards).
constexpr KeyRow Rows[] = {
    {0, 0, u"`1234567890-=", u"~!@#$%^&*()_+", u"ё1234567890-=", u"Ё!\"№;%:?*()_+"},
    {1, 2, u"qwertyuiop[]", u"QWERTYUIOP{}", u"йцукенгшщзхъ", u"ЙЦУКЕНГШЩЗХЪ"},
    {2, 4, u"asdfghjkl;'", u"ASDFGHJKL:\"", u"фывапролджэ", u"ФЫВАПРОЛДЖЭ"},
    {3, 4, u"zxcvbnm,./", u"ZXCVBNM<>?", u"ячсмитьбю.", u"ЯЧСМИТЬБЮ,"},
};

constexpr int KeySpan = 2; // a character key is two half-key columns wide
// The widest row fixes this: 13 character keys take 13 * 2 = 26 half-key columns, and Backspace
// takes the other 4. Half-key units let the lower rows start at column 2 or 4 and look staggered.
constexpr int Columns = 30;

// Takes a single UTF-16 unit, so a table character must not need a surrogate pair.
QString charAt(const char16_t *keys, int index) {
    return QString(QChar(keys[index]));
}

} // namespace

TouchKeyb::TouchKeyb(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("TouchKeyb"));
    // Its keys name what they type: the translation leaves them.
    setProperty("keepsItsTexts", true);
    // Showing the panel must not activate its window, or the control being typed into could lose
    // the focus.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setFixedHeight(PanelHeight);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setSpacing(3);

    // Equal stretch keeps every half-key column the same width, so a key's width follows from its
    // span alone.
    for (int column = 0; column < Columns; ++column)
        grid->setColumnStretch(column, 1);
    for (const KeyRow &row : Rows) {
        // The Latin string sets the number of keys; the asserts below check the other three
        // against it, in builds that have asserts on.
        const int count = int(std::char_traits<char16_t>::length(row.latin));
        Q_ASSERT(std::char_traits<char16_t>::length(row.latinShifted) == size_t(count));
        Q_ASSERT(std::char_traits<char16_t>::length(row.cyrillic) == size_t(count));
        Q_ASSERT(std::char_traits<char16_t>::length(row.cyrillicShifted) == size_t(count));
        for (int i = 0; i < count; ++i) {
            CharKey key{nullptr, charAt(row.latin, i), charAt(row.latinShifted, i),
                        charAt(row.cyrillic, i), charAt(row.cyrillicShifted, i)};
            key.button = addKey(grid, row.row, row.firstColumn + i * KeySpan, KeySpan, key.latin);
            // The size before the append is the position this key is about to get. The handler
            // keeps that index rather than a reference, because later appends may move the list's
            // elements.
            const int index = int(m_charKeys.size());
            connect(key.button, &QToolButton::clicked, this,
                    [this, index] { typeCharacter(m_charKeys.at(index)); });
            m_charKeys.append(key);
        }
    }

    auto *backspace = addKey(grid, 0, 26, 4, QStringLiteral("⌫"));
    backspace->setObjectName(QStringLiteral("Backspace"));
    backspace->setAutoRepeat(true);
    connect(backspace, &QToolButton::clicked, this, [this] { sendKey(Qt::Key_Backspace); });

    auto *enter = addKey(grid, 1, 26, 4, QStringLiteral("Enter"), 2); // tall, rows 1 and 2
    enter->setObjectName(QStringLiteral("Enter"));
    connect(enter, &QToolButton::clicked, this,
            [this] { sendKey(Qt::Key_Return, QStringLiteral("\r")); });

    m_shift = addKey(grid, 3, 0, 4, QStringLiteral("⇧"));
    m_shift->setObjectName(QStringLiteral("Shift"));
    m_shift->setCheckable(true);
    // clicked comes only from the user, not from setChecked, so setShifted can set the button's
    // state without calling itself again.
    connect(m_shift, &QToolButton::clicked, this, [this](bool on) { setShifted(on); });

    m_language = addKey(grid, 4, 0, 6, QString());
    m_language->setObjectName(QStringLiteral("Language"));
    connect(m_language, &QToolButton::clicked, this, [this] {
        setCyrillic(!m_cyrillic);
        Q_EMIT layoutChosen(m_cyrillic);
    });

    auto *space = addKey(grid, 4, 6, 24, QString());
    space->setObjectName(QStringLiteral("Space"));
    connect(space, &QToolButton::clicked, this,
            [this] { sendKey(Qt::Key_Space, QStringLiteral(" ")); });

    auto *left = addKey(grid, 3, 24, 3, QStringLiteral("←"));
    left->setObjectName(QStringLiteral("Left"));
    left->setAutoRepeat(true);
    connect(left, &QToolButton::clicked, this, [this] { sendKey(Qt::Key_Left); });

    auto *right = addKey(grid, 3, 27, 3, QStringLiteral("→"));
    right->setObjectName(QStringLiteral("Right"));
    right->setAutoRepeat(true);
    connect(right, &QToolButton::clicked, this, [this] { sendKey(Qt::Key_Right); });

    // The language key was created without text and gets its caption here, so this has to run
    // after all keys exist.
    updateCaptions();
}

QToolButton *TouchKeyb::addKey(QGridLayout *grid, int row, int column, int span,
                               const QString &text, int rowSpan) {
    auto *button = new QToolButton(this);
    button->setText(text);
    // Keys must never take the focus away from the control being typed into.
    button->setFocusPolicy(Qt::NoFocus);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // A tall key must ask for the height of all the rows it covers: Enter, with a rowSpan of 2,
    // asks for 2 * 36 = 72 pixels.
    button->setMinimumHeight(KeyHeight * rowSpan);
    QFont font = button->font();
    font.setPixelSize(20);
    button->setFont(font);
    grid->addWidget(button, row, column, rowSpan, span);
    return button;
}

void TouchKeyb::setCyrillic(bool on) {
    m_cyrillic = on;
    updateCaptions();
}

void TouchKeyb::setShifted(bool on) {
    m_shifted = on;
    m_shift->setChecked(on);
    updateCaptions();
}

void TouchKeyb::typeCharacter(const CharKey &key) {
    const QString text = m_cyrillic ? (m_shifted ? key.cyrillicShifted : key.cyrillic)
                                    : (m_shifted ? key.latinShifted : key.latin);
    // Qt's key codes for printable characters are the upper-case code points.
    sendKey(text.at(0).toUpper().unicode(), text);
    // Shift is released only after sendKey, which reads m_shifted for the event's modifiers. Keys
    // that call sendKey directly leave it on, so Shift with repeated arrow presses can extend a
    // selection in a line edit.
    if (m_shifted)
        setShifted(false);
}

void TouchKeyb::sendKey(int key, const QString &text) {
    // Looked up anew for each key, so typing follows the focus; with nothing focused the key is
    // dropped.
    QWidget *target = QApplication::focusWidget();
    if (!target)
        return;
    const Qt::KeyboardModifiers modifiers = m_shifted ? Qt::ShiftModifier : Qt::NoModifier;
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    // sendEvent delivers at once and does not take ownership, which is why the event can live on
    // the stack.
    QCoreApplication::sendEvent(target, &press);
    // The press may have closed or replaced the control; release only to one still focused.
    if (QApplication::focusWidget() == target) {
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QCoreApplication::sendEvent(target, &release);
    }
}

void TouchKeyb::updateCaptions() {
    for (const CharKey &key : std::as_const(m_charKeys)) {
        key.button->setText(m_cyrillic ? (m_shifted ? key.cyrillicShifted : key.cyrillic)
                                       : (m_shifted ? key.latinShifted : key.latin));
    }
    m_language->setText(m_cyrillic ? QStringLiteral("RU") : QStringLiteral("EN"));
}

void drawKeyboardPicture(QPainter &p) {
    using namespace IconStyle;
    p.setPen(pen(Ink, 2.5));
    p.setBrush(Light);
    p.drawRoundedRect(QRectF(3, 12, 42, 26), 4, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    // Two rows of six small squares stand for the keys: the last starts at x = 8 + 5 * 6 = 38 and
    // ends at 42, inside the outline's right edge at 45.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 6; ++c)
            p.drawRect(QRectF(8 + c * 6, 16 + r * 6, 4, 4));
    p.drawRect(QRectF(14, 30, 20, 4));
}
