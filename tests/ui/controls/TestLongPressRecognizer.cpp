/*
 * Feeds presses, moves and releases straight to a LongPressRecognizer and counts how often its
 * callback runs as virtual time passes. The constructor takes the owner, the hold time in seconds,
 * an optional slop distance and the callback. The clock and the owner are declared before the
 * recognizer, so they outlive it. release() returns true when the press has fired, which is how a
 * caller tells a long press from a click.
 */
#include "LongPressRecognizer.h"
#include "VirtualClock.h"

#include <QTest>

#include <optional>

class TestLongPressRecognizer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void aHeldPressFiresOnceWhileStillHeld();
    void aPressReleasedInTimeIsAClick();
    void movingDecidesByTheSlop_data();
    void movingDecidesByTheSlop();
    void eachPressHasItsOwnCheck();
};

void TestLongPressRecognizer::aHeldPressFiresOnceWhileStillHeld()
{
    VirtualClock clock;
    QObject owner;
    int fired = 0;
    LongPressRecognizer recognizer(&owner, 0.5, 10, [&] { ++fired; });
    recognizer.press({5, 5});
    clock.advanceSeconds(0.49);
    QCOMPARE(fired, 0);
    QVERIFY(recognizer.isArmed());
    // 0.49 + 0.02 = 0.51 seconds, just past the hold time of 0.5.
    clock.advanceSeconds(0.02);
    QCOMPARE(fired, 1);
    // Firing does not end the press: it stays down, and marked as fired, until release().
    QVERIFY(recognizer.isPressed());
    QVERIFY(recognizer.hasFired());
    clock.advanceSeconds(2);
    QCOMPARE(fired, 1);
    QVERIFY(recognizer.release());
    QVERIFY(!recognizer.isPressed());
}

void TestLongPressRecognizer::aPressReleasedInTimeIsAClick()
{
    VirtualClock clock;
    QObject owner;
    int fired = 0;
    LongPressRecognizer recognizer(&owner, 0.55, std::nullopt, [&] { ++fired; });
    recognizer.press({5, 5});
    clock.advanceSeconds(0.3);
    QVERIFY(!recognizer.release());
    // Runs well past the 0.55 seconds, to show that releasing cancelled the pending check.
    clock.advanceSeconds(1);
    QCOMPARE(fired, 0);
    QVERIFY(!recognizer.isArmed());
}

void TestLongPressRecognizer::movingDecidesByTheSlop_data()
{
    QTest::addColumn<std::optional<double>>("slop");
    QTest::addColumn<QPointF>("movedTo");
    QTest::addColumn<bool>("fires");
    // Pressed at (10, 10).
    QTest::newRow("still") << std::optional<double>(10) << QPointF(10, 10) << true;
    // 6 across and 8 down is sqrt(36 + 64) = 10, so a distance equal to the slop still counts as
    // holding still.
    QTest::newRow("exactly the slop away") << std::optional<double>(10) << QPointF(16, 18) << true;
    // 9.6 away: a test for less than 10 on a rounded distance would wrongly turn this press down.
    QTest::newRow("just under the slop, rounding would say 10")
        << std::optional<double>(10) << QPointF(19.6, 10) << true;
    // 7.1 on both axes is within 10 for each alone, but the straight distance is about 10.04, so
    // the press is given up.
    QTest::newRow("just beyond the slop on a slant")
        << std::optional<double>(10) << QPointF(17.1, 17.1) << false;
    QTest::newRow("far away") << std::optional<double>(10) << QPointF(-290, 210) << false;
    QTest::newRow("far away, no slop") << std::optional<double>() << QPointF(-290, 210) << true;
}

void TestLongPressRecognizer::movingDecidesByTheSlop()
{
    QFETCH(std::optional<double>, slop);
    QFETCH(QPointF, movedTo);
    QFETCH(bool, fires);
    VirtualClock clock;
    QObject owner;
    int fired = 0;
    LongPressRecognizer recognizer(&owner, 0.5, slop, [&] { ++fired; });
    recognizer.press({10, 10});
    clock.advanceSeconds(0.2);
    recognizer.move(movedTo);
    // Coming back does not arm the press again.
    recognizer.move({10, 10});
    // 0.2 + 0.4 = 0.6 seconds since the press, so a press that is still armed must have fired by
    // now.
    clock.advanceSeconds(0.4);
    QCOMPARE(fired, fires ? 1 : 0);
    QCOMPARE(recognizer.release(), fires);
}

void TestLongPressRecognizer::eachPressHasItsOwnCheck()
{
    VirtualClock clock;
    QObject owner;
    int fired = 0;
    LongPressRecognizer recognizer(&owner, 0.5, 10, [&] { ++fired; });
    recognizer.press({5, 5});
    clock.advanceSeconds(0.3);
    recognizer.release();
    recognizer.press({5, 5});
    // The first press's check would have fired here.
    clock.advanceSeconds(0.3);
    // 0.6 seconds after the first press but 0.3 after the second, so nothing may have fired. The
    // next 0.25 brings the second to 0.55.
    QCOMPARE(fired, 0);
    clock.advanceSeconds(0.25);
    QCOMPARE(fired, 1);
    QVERIFY(recognizer.release());
    recognizer.press({5, 5});
    // A new press clears the mark left by the one before, or its release would be taken for a long
    // press.
    QVERIFY(!recognizer.hasFired());
}

// No widget is made here, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestLongPressRecognizer)
#include "TestLongPressRecognizer.moc"
