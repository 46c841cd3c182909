/*
 * Types, pastes and presses keys in a HexDigitsTextField and checks its text, its focus and its
 * textChange, editingChanged and editingEnd signals. A VirtualClock stands in for real time, so
 * the rest after the sixth digit passes only when a test advances it. makeField() puts the field
 * in an active window beside a plain line edit that holds the focus, and a test starts an editing
 * session with setFocus(). The session lasts until Return, Enter or a move of the focus, and
 * editingEnd then carries the text.
 */
#include "HexDigitsTextField.h"
#include "VirtualClock.h"

#include <QKeyEvent>
#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

// The hex field reports what is typed, ends each editing session once, and takes no typed
// characters for a second once six digits stand in it.
class TestHexDigitsTextField : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void hexDigitCount_data();
    void hexDigitCount();
    void reportsEveryChangeUnfiltered();
    void pastedTextIsTakenOrRefusedWhole_data();
    void pastedTextIsTakenOrRefusedWhole();
    void returnEndsTheSessionOnce();
    void leavingEndsTheSessionAndANewFocusStartsAnother();
    void sixDigitsRestTypingForASecondAndSelect();
    void editingKeysWorkWhileTypingRests_data();
    void editingKeysWorkWhileTypingRests();
    void theOwnersTextIsShownWhileEditing();

private:
    HexDigitsTextField* makeField();

    std::unique_ptr<VirtualClock> m_clock;
    // Owns the field and the other edit through Qt's parent links, so the pointer from makeField()
    // is valid until cleanup(). Being declared after the clock, it is also destroyed before it.
    std::unique_ptr<QWidget> m_window;
};

void TestHexDigitsTextField::init()
{
    // The clock has to be in place before a field exists, so that whatever the field schedules
    // runs on virtual time.
    m_clock = std::make_unique<VirtualClock>();
}

void TestHexDigitsTextField::cleanup()
{
    // The window goes first, so that the field is gone before the clock it may still have work
    // waiting on.
    m_window.reset();
    m_clock.reset();
}

HexDigitsTextField* TestHexDigitsTextField::makeField()
{
    m_window = std::make_unique<QWidget>();
    // Parented to the window, the layout and both edits are freed with it and need no delete.
    auto* layout = new QVBoxLayout(m_window.get());
    auto* field = new HexDigitsTextField(m_window.get());
    layout->addWidget(field);
    // Gives Tab somewhere to go and something other than the field to hold the focus at the start.
    auto* other = new QLineEdit(m_window.get());
    layout->addWidget(other);
    m_window->show();
    m_window->activateWindow();
    // hasFocus() is true only in an active window, so focus checks depend on this wait. It merely
    // warns because QVERIFY returns without a value and cannot be used in a function that returns
    // a pointer.
    if (!QTest::qWaitForWindowActive(m_window.get()))
        qWarning("window not active");
    other->setFocus(); // the tests give the field its focus themselves
    return field;
}

void TestHexDigitsTextField::hexDigitCount_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::newRow("pasted with a hash") << "#a1b2c3" << 6;
    QTest::newRow("upper case") << "FFEE00" << 6;
    QTest::newRow("letters beyond F do not count") << "GHIJ12" << 2;
    QTest::newRow("empty") << "" << 0;
}

void TestHexDigitsTextField::hexDigitCount()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    QCOMPARE(HexDigitsTextField::hexDigitCount(text), count);
}

// The owner filters what may be a code; a key that can be no part of one goes no further.
void TestHexDigitsTextField::reportsEveryChangeUnfiltered()
{
    auto* field = makeField();
    field->setFocus();
    QSignalSpy changes(field, &HexDigitsTextField::textChange);
    // Five keys but four changes: the z is dropped before it reaches the text and is not reported.
    QTest::keyClicks(field, "#a1z2");
    QCOMPARE(field->text(), QStringLiteral("#a12"));
    QCOMPARE(changes.count(), 4);
    QCOMPARE(changes.last().at(0).toString(), QStringLiteral("#a12"));
}

void TestHexDigitsTextField::pastedTextIsTakenOrRefusedWhole_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<bool>("taken");
    QTest::newRow("six digits") << "1e400e" << true;
    // The row expects the text to stay exactly as pasted, spaces and hash included; tidying it is
    // left to the owner.
    QTest::newRow("with a hash and white space") << " #FFaa00 " << true;
    QTest::newRow("three digits") << "abc" << true;
    // Still 5000 characters long, with a valid code in the first six. It must be refused outright
    // and not cut down to that code.
    QTest::newRow("a long text") << QString(5000, QLatin1Char('x')).replace(0, 6, QStringLiteral("1e400e"))
                                 << false;
    QTest::newRow("seven digits") << "1234567" << false;
    QTest::newRow("a word around digits") << "red 00ff00" << false;
    QTest::newRow("a minus sign") << "-12345" << false;
}

void TestHexDigitsTextField::pastedTextIsTakenOrRefusedWhole()
{
    QFETCH(QString, pasted);
    QFETCH(bool, taken);
    auto* field = makeField();
    field->setBoundText(QStringLiteral("336699"));
    field->setFocus();
    // Lets any work that the focus put on the clock run now, so that it cannot disturb the
    // selection made next.
    m_clock->advanceSeconds(0.1);
    // With everything selected the paste replaces 336699. Otherwise "abc" would be added to six
    // digits already there and the row would test a text of nine.
    field->selectAll();
    QSignalSpy changes(field, &HexDigitsTextField::textChange);
    QGuiApplication::clipboard()->setText(pasted);
    field->paste();
    // A refused paste leaves both the old text and the selection's content in place and sends no
    // textChange.
    QCOMPARE(field->text(), taken ? pasted : QStringLiteral("336699"));
    QCOMPARE(changes.count(), taken ? 1 : 0);
}

void TestHexDigitsTextField::returnEndsTheSessionOnce()
{
    auto* field = makeField();
    QSignalSpy ends(field, &HexDigitsTextField::editingEnd);
    // Attached before setFocus(), because gaining the focus already sends the first
    // editingChanged, with true.
    QSignalSpy editing(field, &HexDigitsTextField::editingChanged);
    field->setFocus();
    QTest::keyClicks(field, "12ab");
    QTest::keyClick(field, Qt::Key_Return);
    QVERIFY(!field->hasFocus());
    // Return also takes the focus away, and losing the focus ends a session too. The count of one
    // shows that the two routes do not both report.
    QCOMPARE(ends.count(), 1);
    QCOMPARE(ends.at(0).at(0).toString(), QStringLiteral("12ab"));
    QCOMPARE(editing.count(), 2);
    QCOMPARE(editing.at(0).at(0).toBool(), true);
    QCOMPARE(editing.at(1).at(0).toBool(), false);
}

void TestHexDigitsTextField::leavingEndsTheSessionAndANewFocusStartsAnother()
{
    auto* field = makeField();
    QSignalSpy ends(field, &HexDigitsTextField::editingEnd);
    field->setFocus();
    QTest::keyClicks(field, "ff");
    QTest::keyClick(field, Qt::Key_Tab);
    QCOMPARE(ends.count(), 1);
    field->setFocus();
    // Nothing was typed in this second session, yet ending it still reports the text that stands
    // in the field.
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(ends.count(), 2);
    QCOMPARE(ends.at(1).at(0).toString(), QStringLiteral("ff"));
}

void TestHexDigitsTextField::sixDigitsRestTypingForASecondAndSelect()
{
    auto* field = makeField();
    field->setFocus();
    // Advancing by zero runs what is already due without using up any time.
    m_clock->advanceSeconds(0);
    QTest::keyClicks(field, "a1b2c");
    QTest::keyClick(field, Qt::Key_3); // the sixth digit
    QCOMPARE(field->text(), QStringLiteral("a1b2c3"));
    // The selection is made by work due at once after the sixth digit, so the clock has to be run
    // before it can be seen.
    m_clock->advanceSeconds(0);
    QCOMPARE(field->selectedText(), QStringLiteral("a1b2c3"));
    // Had this key got through, it would have replaced the selected code and left just "4".
    QTest::keyClick(field, Qt::Key_4);
    // The two advances add up to exactly one second: at 0.99 the D is still dropped, at 1.00 it is
    // taken. The keys dropped in between do not prolong the rest.
    m_clock->advanceSeconds(0.99);
    QTest::keyClick(field, Qt::Key_D);
    QCOMPARE(field->text(), QStringLiteral("a1b2c3"));
    m_clock->advanceSeconds(0.01);
    QTest::keyClick(field, Qt::Key_D);
    // The six digits are still selected, so the first accepted key replaces them all.
    QCOMPARE(field->text(), QStringLiteral("d"));
}

namespace {
// Notes the keys that the field passes on to its window.
class KeysPassedOn : public QObject
{
public:
    QList<int> keys;

protected:
    // A key press that the field ignores travels up to its parent, so what arrives here is what
    // the field did not use. Returning false lets the window handle the event as usual.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            keys.append(static_cast<QKeyEvent*>(event)->key());
        return false;
    }
};
} // namespace

void TestHexDigitsTextField::editingKeysWorkWhileTypingRests_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("editing");
    QTest::addColumn<bool>("passedOn");
    // One press empties the field because it acts on the whole selection, not on the last digit.
    QTest::newRow("Backspace clears the selected code") << int(Qt::Key_Backspace) << "" << true << false;
    QTest::newRow("Delete clears the selected code") << int(Qt::Key_Delete) << "" << true << false;
    QTest::newRow("Return ends the editing") << int(Qt::Key_Return) << "a1b2c3" << false << false;
    QTest::newRow("Enter ends the editing") << int(Qt::Key_Enter) << "a1b2c3" << false << false;
    QTest::newRow("Esc goes on to the panel") << int(Qt::Key_Escape) << "a1b2c3" << true << true;
}

void TestHexDigitsTextField::editingKeysWorkWhileTypingRests()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(bool, editing);
    QFETCH(bool, passedOn);
    auto* field = makeField();
    KeysPassedOn window;
    // The filter lives on the stack and dies before the window does; Qt drops a destroyed filter
    // by itself.
    m_window->installEventFilter(&window);
    QSignalSpy ends(field, &HexDigitsTextField::editingEnd);
    field->setFocus();
    m_clock->advanceSeconds(0);
    QTest::keyClicks(field, "a1b2c3");
    // Long enough for the selection to be made, and well inside the one-second rest.
    m_clock->advanceSeconds(0.1);

    QTest::keyClick(field, Qt::Key(key));
    QCOMPARE(field->text(), text);
    QCOMPARE(field->hasFocus(), editing);
    QCOMPARE(ends.count(), editing ? 0 : 1);
    QCOMPARE(window.keys.contains(key), passedOn);
}

void TestHexDigitsTextField::theOwnersTextIsShownWhileEditing()
{
    auto* field = makeField();
    field->setFocus();
    QTest::keyClicks(field, "#abc");
    // The owner's text wins over what has been typed, and the session goes on: the field keeps its
    // focus.
    field->setBoundText(QStringLiteral("AABBCC"));
    QCOMPARE(field->text(), QStringLiteral("AABBCC"));
    QVERIFY(field->hasFocus());
}

QTEST_MAIN(TestHexDigitsTextField)
#include "TestHexDigitsTextField.moc"
