/*
 * Turns a key event into the two things a shortcut is matched by: a code for the key's place and
 * the character it types. of() falls back on forQtKey(), which knows just the places named in the
 * header; charactersIgnoringModifiers() reads the event by itself and needs neither.
 */
#include "ShortcutKeyCodes.h"

#include <QKeyEvent>

namespace ShortcutKeyCodes {

int forQtKey(int qtKey)
{
    // Qt's digit keys and the key codes both run in a row, so Key_3 gives 10 + 2 = 12.
    if (qtKey >= Qt::Key_1 && qtKey <= Qt::Key_8)
        return digit1 + (qtKey - Qt::Key_1);
    switch (qtKey) {
    case Qt::Key_A:
        return a;
    case Qt::Key_S:
        return s;
    case Qt::Key_D:
        return d;
    case Qt::Key_F:
        return f;
    case Qt::Key_H:
        return h;
    case Qt::Key_Z:
        return z;
    case Qt::Key_X:
        return x;
    case Qt::Key_C:
        return c;
    case Qt::Key_V:
        return v;
    case Qt::Key_B:
        return b;
    case Qt::Key_R:
        return r;
    case Qt::Key_E:
        return e;
    case Qt::Key_I:
        return i;
    case Qt::Key_O:
        return o;
    case Qt::Key_P:
        return p;
    // Shift+Tab arrives as Backtab, from the same key.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return tab;
    case Qt::Key_Escape:
        return escape;
    case Qt::Key_Left:
        return leftArrow;
    case Qt::Key_Right:
        return rightArrow;
    default:
        return 0;
    }
}

int of(const QKeyEvent& event)
{
    if (event.nativeScanCode() != 0)
        return int(event.nativeScanCode());
    return forQtKey(event.key());
}

std::optional<QString> charactersIgnoringModifiers(const QKeyEvent& event)
{
    // With Control held, X11 reports the control character (Ctrl+S types 0x13), not the letter.
    const QString text = event.text();
    if (text.size() == 1 && text.at(0).isPrint())
        return text;
    const int key = event.key();
    // In this range a Qt key's value is its Unicode code point: Ctrl+S fails the test on the text
    // above and yields "S" from Key_S. Keys that type nothing start at Key_Escape.
    if (key >= Qt::Key_Space && key < Qt::Key_Escape) {
        const char32_t codePoint = char32_t(key);
        if (QChar::isPrint(codePoint))
            return QString::fromUcs4(&codePoint, 1);
    }
    return std::nullopt;
}

} // namespace ShortcutKeyCodes
