/*
 * Checks how a key press becomes one of three editor actions or none. plainAction_data lists key
 * place, typed text and modifiers with the expected action, and plainAction feeds each row to the
 * matcher; the last test takes the same three inputs from real key events. Read together, the rows
 * show modifiers deciding first, then O before E before F, each reached by its place or by its
 * letter.
 */
#include "ImageEditShortcutMatcher.h"
#include "ShortcutKeyCodes.h"

#include <QKeyEvent>
#include <QTest>

namespace K = ShortcutKeyCodes;

// Which of the image editor's single-letter keys a key press is: by place, by letter, and never with
// a modifier that changes the key's meaning.
class TestImageEditShortcutMatcher : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void plainAction_data();
    void plainAction();
    void aRealKeyEventIsMatchedAsTheKeyHandlersPassIt();
};

void TestImageEditShortcutMatcher::plainAction_data()
{
    // Qt Test checks each value's type against its column, hence the int() casts on modifiers and
    // actions below.
    QTest::addColumn<int>("keyCode");
    QTest::addColumn<QVariant>("characters"); // invalid: none
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("expected"); // -1: none, else the action

    const int none = -1;
    const int o = int(ImageEditShortcutAction::keyO);
    const int e = int(ImageEditShortcutAction::keyE);
    const int f = int(ImageEditShortcutAction::keyF);
    const QVariant absent;
    QTest::newRow("O") << K::o << QVariant("o") << 0 << o;
    QTest::newRow("E") << K::e << QVariant("e") << 0 << e;
    QTest::newRow("F") << K::f << QVariant("f") << 0 << f;
    // Refused for the modifier alone: the next row types the same capital under Caps Lock, with no
    // modifier set, and matches.
    QTest::newRow("Shift+O") << K::o << QVariant("O") << int(Qt::ShiftModifier) << none;
    QTest::newRow("Caps Lock O") << K::o << QVariant("O") << 0 << o;
    QTest::newRow("Ctrl+E") << K::e << QVariant("e") << int(Qt::ControlModifier) << none;
    QTest::newRow("Alt+F") << K::f << QVariant("f") << int(Qt::AltModifier) << none;
    QTest::newRow("Meta+O") << K::o << QVariant("o") << int(Qt::MetaModifier) << none;
    QTest::newRow("Ctrl+Alt+O") << K::o << QVariant("o") << int(Qt::ControlModifier | Qt::AltModifier)
                                << none;
    // These two flags are ignored, not refused; combined with Shift, as two rows below, the press
    // is still refused.
    QTest::newRow("keypad flag does not count") << K::f << QVariant("f") << int(Qt::KeypadModifier) << f;
    QTest::newRow("group switch does not count")
        << K::e << QVariant("e") << int(Qt::GroupSwitchModifier) << e;
    QTest::newRow("keypad with Shift still counts as Shift")
        << K::o << QVariant("O") << int(Qt::KeypadModifier | Qt::ShiftModifier) << none;
    // Place and letter disagree in these three rows, and the action earlier in the order O, E, F
    // wins: by letter in the first two, by place in the third.
    QTest::newRow("E place typing o is O") << K::e << QVariant("o") << 0 << o;
    QTest::newRow("F place typing e is E") << K::f << QVariant("e") << 0 << e;
    QTest::newRow("O place typing f is O") << K::o << QVariant("f") << 0 << o;
    QTest::newRow("O place, no characters") << K::o << absent << 0 << o;
    QTest::newRow("E place, no characters") << K::e << absent << 0 << e;
    QTest::newRow("F place, no characters") << K::f << absent << 0 << f;
    QTest::newRow("another place, no characters") << K::a << absent << 0 << none;
    // "of" holds two of the letters, so looking at the first character or searching the text would
    // find one. The whole text has to be a single letter.
    QTest::newRow("two characters never match") << K::a << QVariant("of") << 0 << none;
    QTest::newRow("two characters at O's place still O") << K::o << QVariant("of") << 0 << o;
    // Empty text is a value, unlike the absent one above, yet both leave the decision to the
    // place.
    QTest::newRow("empty characters: by place") << K::e << QVariant("") << 0 << e;
    QTest::newRow("empty characters elsewhere") << K::a << QVariant("") << 0 << none;
    // The row with q shows that this place matches nothing by itself, so the three results here
    // come from the letter, in either case.
    QTest::newRow("letter o elsewhere") << 60 << QVariant("o") << 0 << o;
    QTest::newRow("capital E elsewhere") << 60 << QVariant("E") << 0 << e;
    QTest::newRow("letter f elsewhere") << 60 << QVariant("f") << 0 << f;
    QTest::newRow("another letter elsewhere") << 60 << QVariant("q") << 0 << none;
}

void TestImageEditShortcutMatcher::plainAction()
{
    QFETCH(int, keyCode);
    QFETCH(QVariant, characters);
    QFETCH(int, modifiers);
    QFETCH(int, expected);
    // An invalid QVariant becomes nullopt, while "" stays an empty string; toString() alone would
    // turn both into the same empty text.
    const std::optional<QString> typed
        = characters.isValid() ? std::optional<QString>(characters.toString()) : std::nullopt;
    const auto action
        = ImageEditShortcutMatcher::plainAction(keyCode, typed, Qt::KeyboardModifiers(modifiers));
    // An empty result is mapped to -1, so that both sides compare as plain numbers.
    QCOMPARE(action ? int(*action) : -1, expected);
}

void TestImageEditShortcutMatcher::aRealKeyEventIsMatchedAsTheKeyHandlersPassIt()
{
    // The key handlers pass the event's place and what it types without its modifiers; Shift O types
    // "O" and is refused by its modifier, not by its letter.
    const QKeyEvent plain(QEvent::KeyPress, Qt::Key_O, Qt::NoModifier, QStringLiteral("o"));
    QCOMPARE(ImageEditShortcutMatcher::plainAction(
                 K::of(plain), K::charactersIgnoringModifiers(plain), plain.modifiers()),
        ImageEditShortcutAction::keyO);
    const QKeyEvent shifted(QEvent::KeyPress, Qt::Key_O, Qt::ShiftModifier, QStringLiteral("O"));
    // Negating the optional asks for an empty result, so a match of any action would fail here.
    QVERIFY(!ImageEditShortcutMatcher::plainAction(
        K::of(shifted), K::charactersIgnoringModifiers(shifted), shifted.modifiers()));
}

// Supplies main() and runs the slots; the moc file after it is needed because the class is
// declared in this .cpp.
QTEST_MAIN(TestImageEditShortcutMatcher)
#include "TestImageEditShortcutMatcher.moc"
