/*
 * Checks the shortcut table as data and then the matching built on it. Four tests walk all entries
 * and look for clashes: the same key twice in a context, an action listed twice or not at all, a
 * place and letter that disagree, a repeated label. The last one feeds key codes and typed
 * characters to isKey. A new entry in the table is covered by the walks without a change here.
 */
#include "ShortcutKeyCodes.h"
#include "ShortcutTable.h"

#include <QSet>
#include <QTest>

// The one table of the application's keys: each key means one thing where it acts, each action has
// one entry, and a key's place and its letter name the same key.
class TestShortcutTable : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void eachKeyMeansOneThingPerContext();
    void eachActionHasOneEntry();
    void placeAndLetterAgree();
    void sheetLabelsAreDistinct();
    void isKey_data();
    void isKey();
};

void TestShortcutTable::eachKeyMeansOneThingPerContext()
{
    QSet<QString> seen;
    for (const Shortcut& shortcut : ShortcutTable::all()) {
        // The wheel's entries have neither place nor letter; their modifiers tell them apart.
        const QString key = QStringLiteral("%1/%2/%3/%4/%5")
                                .arg(int(shortcut.context))
                                .arg(shortcut.keyCode)
                                .arg(int(shortcut.letter))
                                .arg(shortcut.qtKey)
                                .arg(int(shortcut.modifiers));
        QVERIFY2(!seen.contains(key), qPrintable(key));
        seen.insert(key);
    }
}

void TestShortcutTable::eachActionHasOneEntry()
{
    QSet<int> actions;
    for (const Shortcut& shortcut : ShortcutTable::all()) {
        QVERIFY2(!actions.contains(int(shortcut.action)), qPrintable(QString::number(int(shortcut.action))));
        actions.insert(int(shortcut.action));
        // Looking the action up has to lead back to an entry for that same action.
        QCOMPARE(int(ShortcutTable::of(shortcut.action).action), int(shortcut.action));
    }
    // Relies on the actions being numbered from 0 without gaps and on commitWorkspace being the
    // last; an action placed after it isn't checked for a missing entry.
    for (int action = 0; action <= int(ShortcutAction::commitWorkspace); ++action)
        QVERIFY2(actions.contains(action), qPrintable(QString::number(action)));
}

void TestShortcutTable::placeAndLetterAgree()
{
    for (const Shortcut& shortcut : ShortcutTable::all()) {
        // Entries without a place, and those whose letter is not a to z, have nothing to compare.
        if (shortcut.letter < 'a' || shortcut.letter > 'z' || shortcut.keyCode == 0)
            continue;
        // Qt numbers its letter keys in alphabetical order: for 'x' the offset is 23, and Key_A +
        // 23 is Key_X.
        QCOMPARE(ShortcutKeyCodes::forQtKey(Qt::Key_A + (shortcut.letter - 'a')), shortcut.keyCode);
    }
}

void TestShortcutTable::sheetLabelsAreDistinct()
{
    QSet<QString> labels;
    for (const Shortcut& shortcut : ShortcutTable::all()) {
        // A null label marks an entry with no text to compare.
        if (!shortcut.sheetKeys)
            continue;
        const QString label = QString::fromUtf8(shortcut.sheetKeys);
        QVERIFY2(!labels.contains(label), qPrintable(label));
        labels.insert(label);
    }
}

void TestShortcutTable::isKey_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("keyCode");
    QTest::addColumn<QVariant>("characters");
    QTest::addColumn<bool>("expected");

    const int x = int(ShortcutAction::swapFrames);
    QTest::newRow("by place") << x << ShortcutKeyCodes::x << QVariant() << true;
    // The place belongs to a, but the typed x decides, as on a layout where the letters sit
    // elsewhere.
    QTest::newRow("by letter elsewhere") << x << ShortcutKeyCodes::a << QVariant("x") << true;
    QTest::newRow("capital letter") << x << ShortcutKeyCodes::a << QVariant("X") << true;
    // The typed text has to be the letter as a whole; containing it is not enough.
    QTest::newRow("two characters") << x << 0 << QVariant("xx") << false;
    QTest::newRow("another key") << x << ShortcutKeyCodes::a << QVariant("a") << false;
    // A key the platform gave no place matches no entry that has none either.
    QTest::newRow("no place, no letter") << int(ShortcutAction::openQuickLook) << 0 << QVariant() << false;
    QTest::newRow("comma by letter") << int(ShortcutAction::openPreferences) << 0 << QVariant(",") << true;
}

void TestShortcutTable::isKey()
{
    QFETCH(int, action);
    QFETCH(int, keyCode);
    QFETCH(QVariant, characters);
    QFETCH(bool, expected);
    // An invalid QVariant becomes nullopt, so the row says that no characters are known.
    const std::optional<QString> typed
        = characters.isValid() ? std::optional<QString>(characters.toString()) : std::nullopt;
    QCOMPARE(ShortcutTable::isKey(ShortcutTable::of(ShortcutAction(action)), keyCode, typed), expected);
}

QTEST_GUILESS_MAIN(TestShortcutTable)
#include "TestShortcutTable.moc"
