#include "ImageEditShortcutMatcher.h"
#include "ShortcutKeyCodes.h"

#include <QKeyEvent>
#include <QTest>

namespace K = ShortcutKeyCodes;

// What a key press is: the characters it types with its modifiers left out, and which of the image
// editor's single-letter keys it is.
class TestShortcutKeys : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void editorMatcher_data();
    void editorMatcher();
    void charactersIgnoringModifiers_data();
    void charactersIgnoringModifiers();
};

void TestShortcutKeys::editorMatcher_data()
{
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
    QTest::newRow("Shift+O") << K::o << QVariant("O") << int(Qt::ShiftModifier) << none;
    QTest::newRow("Caps Lock O") << K::o << QVariant("O") << 0 << o;
    QTest::newRow("Ctrl+E") << K::e << QVariant("e") << int(Qt::ControlModifier) << none;
    QTest::newRow("Alt+F") << K::f << QVariant("f") << int(Qt::AltModifier) << none;
    QTest::newRow("Meta+O") << K::o << QVariant("o") << int(Qt::MetaModifier) << none;
    QTest::newRow("keypad flag does not count") << K::f << QVariant("f") << int(Qt::KeypadModifier) << f;
    QTest::newRow("E place typing o is O") << K::e << QVariant("o") << 0 << o;
    QTest::newRow("F place typing e is E") << K::f << QVariant("e") << 0 << e;
    QTest::newRow("O place typing f is O") << K::o << QVariant("f") << 0 << o;
    QTest::newRow("O place, no characters") << K::o << absent << 0 << o;
    QTest::newRow("E place, no characters") << K::e << absent << 0 << e;
    QTest::newRow("F place, no characters") << K::f << absent << 0 << f;
    QTest::newRow("another place, no characters") << K::a << absent << 0 << none;
    QTest::newRow("two characters never match") << K::a << QVariant("of") << 0 << none;
    QTest::newRow("empty characters: by place") << K::e << QVariant("") << 0 << e;
    QTest::newRow("letter o elsewhere") << 60 << QVariant("o") << 0 << o;
}

void TestShortcutKeys::editorMatcher()
{
    QFETCH(int, keyCode);
    QFETCH(QVariant, characters);
    QFETCH(int, modifiers);
    QFETCH(int, expected);
    const std::optional<QString> typed
        = characters.isValid() ? std::optional<QString>(characters.toString()) : std::nullopt;
    const auto action
        = ImageEditShortcutMatcher::plainAction(keyCode, typed, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(action ? int(*action) : -1, expected);
}

void TestShortcutKeys::charactersIgnoringModifiers_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("plain letter") << int(Qt::Key_S) << 0 << QString("s") << QVariant("s");
    QTest::newRow("Ctrl gives the letter, not the control character")
        << int(Qt::Key_S) << int(Qt::ControlModifier) << QString("\x13") << QVariant("S");
    QTest::newRow("Ctrl and comma") << int(Qt::Key_Comma) << int(Qt::ControlModifier) << QString()
                                    << QVariant(",");
    QTest::newRow("Shift keeps the shifted letter")
        << int(Qt::Key_S) << int(Qt::ShiftModifier) << QString("S") << QVariant("S");
    QTest::newRow("another script") << 0x42b << int(Qt::ControlModifier) << QString() << QVariant("Ы");
    QTest::newRow("Tab types nothing") << int(Qt::Key_Tab) << 0 << QString("\t") << QVariant();
    QTest::newRow("Esc types nothing") << int(Qt::Key_Escape) << 0 << QString("\x1b") << QVariant();
    QTest::newRow("arrow types nothing") << int(Qt::Key_Left) << 0 << QString() << QVariant();
}

void TestShortcutKeys::charactersIgnoringModifiers()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(QVariant, expected);
    const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
    const std::optional<QString> characters = K::charactersIgnoringModifiers(event);
    QCOMPARE(characters.has_value(), expected.isValid());
    if (characters)
        QCOMPARE(*characters, expected.toString());
}

QTEST_MAIN(TestShortcutKeys)
#include "TestShortcutKeys.moc"
