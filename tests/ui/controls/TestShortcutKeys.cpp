/*
 * Feeds hand-made key presses to charactersIgnoringModifiers and compares the characters it
 * reports. The rows cover plain and shifted letters, Ctrl combinations whose text is a control
 * character or empty, and keys that type nothing.
 */
#include "ShortcutKeyCodes.h"

#include <QKeyEvent>
#include <QTest>

namespace K = ShortcutKeyCodes;

// What a key press is: the characters it types with its modifiers left out.
class TestShortcutKeys : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void charactersIgnoringModifiers_data();
    void charactersIgnoringModifiers();
};

void TestShortcutKeys::charactersIgnoringModifiers_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    // An invalid QVariant stands for "no characters" (nullopt), which differs from an empty
    // string.
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("plain letter") << int(Qt::Key_S) << 0 << QString("s") << QVariant("s");
    // With Ctrl held the event's text is no use, so the letter has to come from the key code. Qt's
    // letter codes are the capitals, hence "S" and not "s".
    QTest::newRow("Ctrl gives the letter, not the control character")
        << int(Qt::Key_S) << int(Qt::ControlModifier) << QString("\x13") << QVariant("S");
    QTest::newRow("Ctrl and comma") << int(Qt::Key_Comma) << int(Qt::ControlModifier) << QString()
                                    << QVariant(",");
    QTest::newRow("Shift keeps the shifted letter")
        << int(Qt::Key_S) << int(Qt::ShiftModifier) << QString("S") << QVariant("S");
    // 0x42b is the Unicode code point of Ы, which Qt uses as the key code.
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
