/*
 * Drives one row in a real, active window through key presses, pastes and focus changes, and
 * judges it by the hexChanged signals it sends and the text its field shows. For each test init()
 * builds a fresh model, window and row, starts the row at white, attaches a spy and then feeds
 * every colour sent back into the row, so later steps meet it as the frame's colour. Delays are
 * run by advancing the fixture's m_clock, not by waiting. Most tests begin with editHex() and end
 * the editing by moving the focus to m_elsewhere.
 */
#include "Animations.h"
#include "ColorSlotStore.h"
#include "ContentBlockTransition.h"
#include "FrameLayerRow.h"
#include "HexDigitsTextField.h"
#include "ModelTestFixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

// One frame row on its own: the hex field's delayed and once-only commits, what it takes over from
// the settings and when, how a typed pixel width becomes an integer, and the slide of its controls.
class TestFrameLayerRow : public QObject, private ModelTestFixture
{
    Q_OBJECT
private Q_SLOTS:
    // Only aSwapSlidesTheControlsOnlyWithAnEdge() needs the animations; it turns them on for
    // itself and off again at its end.
    void initTestCase() { Animations::setEnabled(false); }
    void init();
    void cleanup();

    void threeDigitsApplyAfterASecond();
    void aFourthDigitCancelsAndSixApplyAtOnce();
    void sixDigitsAreAppliedOnlyOnce();
    void thePresentColourIsNotAppliedAgain();
    void enteredText_data();
    void enteredText();
    void threeDigitsAreAppliedWhenEditingEnds();
    void aRowThatGoesAwayAppliesNothing();
    void aColourFromElsewhereWaitsForTheTypingToEnd();
    void afterEditingTheFieldShowsTheFramesColour_data();
    void afterEditingTheFieldShowsTheFramesColour();
    void normalizedHex_data();
    void normalizedHex();
    void pixelWidthFromField_data();
    void pixelWidthFromField();
    void aSwapSlidesTheControlsOnlyWithAnEdge();

private:
    FrameLayerRow* row() const { return m_row; }
    // Focus in the hex field, as a click on it gives.
    void editHex();
    void paste(const QString& text);

    // Owns the row and the second field through Qt's parent-child tree, so m_row and m_elsewhere
    // are valid only while this window lives.
    std::unique_ptr<QWidget> m_window;
    FrameLayerRow* m_row = nullptr;
    // Another place for the focus: focusing it takes the focus from the hex field and so ends the
    // editing.
    QLineEdit* m_elsewhere = nullptr;
    std::unique_ptr<QSignalSpy> m_applied;
};

// The order matters. The model comes first because the row is built on its colour slot store, the
// starting colour is set before the spy exists so that it can't be counted, and the spy is
// attached before any test types.
void TestFrameLayerRow::init()
{
    setUpModelTest();
    makePixelModel();
    m_window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(m_window.get());
    m_row = new FrameLayerRow(m_model->colorSlotStore(), 0);
    m_row->setHexValue(QStringLiteral("#FFFFFF"));
    layout->addWidget(m_row);
    m_elsewhere = new QLineEdit(m_window.get());
    layout->addWidget(m_elsewhere);
    m_window->resize(300, 200);
    m_window->show();
    m_window->activateWindow();
    // In a window that is not active, setFocus() only notes the widget for later. The hex field
    // would then get no focus and editHex() would fail.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_applied = std::make_unique<QSignalSpy>(m_row, &FrameLayerRow::hexChanged);
    // As the borders section does: a colour handed on becomes the frame's colour.
    connect(m_row, &FrameLayerRow::hexChanged, m_row, &FrameLayerRow::setHexValue);
}

// The row was built on the model's slot store, so the window and the row in it go before the model
// is taken down. A test may have dropped the spy and the window already; reset() on an empty
// pointer does nothing.
void TestFrameLayerRow::cleanup()
{
    m_applied.reset();
    m_window.reset();
    m_row = nullptr;
    tearDownModelTest();
}

// Brings the field to the state in which typing replaces the shown code. The short clock step lets
// the delayed selection happen; without it, keys typed would meet the six digits of FFFFFF still
// standing there unselected.
void TestFrameLayerRow::editHex()
{
    row()->hexField()->setFocus();
    QVERIFY(row()->isHexEditing());
    // The field selects its text just after it takes the focus; typing starts after that.
    m_clock.advanceSeconds(0.01);
}

// Hands the text to the field in one piece through the paste shortcut, whereas keyClicks() brings
// it character by character and would let the field judge each one alone. It overwrites the
// clipboard.
void TestFrameLayerRow::paste(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    QTest::keySequence(row()->hexField(), QKeySequence::Paste);
}

void TestFrameLayerRow::threeDigitsApplyAfterASecond()
{
    editHex();
    QTest::keyClicks(row()->hexField(), QStringLiteral("F80"));
    QVERIFY(row()->hasPendingHexApply());
    // The two steps enclose the delay: nothing at 0.999 s after the last digit, the colour at
    // 0.999 + 0.002 = 1.001 s. Each digit is doubled, so F80 becomes FF, 88, 00.
    m_clock.advanceSeconds(0.999);
    QCOMPARE(m_applied->count(), 0);
    m_clock.advanceSeconds(0.002);
    QCOMPARE(m_applied->count(), 1);
    QCOMPARE(m_applied->at(0).at(0).toString(), QStringLiteral("#FF8800"));
    QVERIFY(!row()->hasPendingHexApply());
}

void TestFrameLayerRow::aFourthDigitCancelsAndSixApplyAtOnce()
{
    editHex();
    QTest::keyClicks(row()->hexField(), QStringLiteral("F80"));
    m_clock.advanceSeconds(0.5);
    QTest::keyClicks(row()->hexField(), QStringLiteral("1"));
    QVERIFY(!row()->hasPendingHexApply());
    // The wait for F80 had 0.5 s left when the fourth digit came. Two seconds pass that deadline
    // and also a full second counted from the fourth digit, so F801 starts no wait of its own.
    m_clock.advanceSeconds(2);
    QCOMPARE(m_applied->count(), 0);
    QTest::keyClicks(row()->hexField(), QStringLiteral("2"));
    QCOMPARE(m_applied->count(), 0);
    // The sixth digit sends the colour within the key press itself; the clock is not moved before
    // the count is checked.
    QTest::keyClicks(row()->hexField(), QStringLiteral("3"));
    QCOMPARE(m_applied->count(), 1);
    QCOMPARE(m_applied->at(0).at(0).toString(), QStringLiteral("#F80123"));
}

void TestFrameLayerRow::sixDigitsAreAppliedOnlyOnce()
{
    editHex();
    QTest::keyClicks(row()->hexField(), QStringLiteral("a1b2c3"));
    QCOMPARE(m_applied->count(), 1);
    // The field takes keys again after its second's rest; Return then ends the editing twice over
    // (the key, then the lost focus), and neither applies the colour again.
    m_clock.advanceSeconds(1.01);
    QTest::keyClick(row()->hexField(), Qt::Key_Return);
    QVERIFY(!row()->isHexEditing());
    QCOMPARE(m_applied->count(), 1);
    QCOMPARE(row()->lastAutoAppliedHex(), QStringLiteral("#A1B2C3"));
}

// The row already holds white from init(). Typing ffffff gives the same colour in lower case, so
// neither the sixth digit nor the end of the editing sends it.
void TestFrameLayerRow::thePresentColourIsNotAppliedAgain()
{
    editHex();
    QTest::keyClicks(row()->hexField(), QStringLiteral("ffffff"));
    QCOMPARE(m_applied->count(), 0);
    m_elsewhere->setFocus();
    QCOMPARE(m_applied->count(), 0);
}

// The column shown is the field's text right after the paste, and applied is the colour sent. An
// accepted code loses its number sign but keeps its case in the field, while the signal carries
// upper case: #ff8800 is shown as ff8800 and sent as #FF8800.
void TestFrameLayerRow::enteredText_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("applied"); // empty: nothing
    QTest::newRow("a code with its number sign, in lower case") << "#ff8800"
                                                                << "ff8800"
                                                                << "#FF8800";
    // A text that can be no code is refused whole: the field keeps the colour it showed.
    QTest::newRow("eight digits") << "A1B2C3D4"
                                  << "FFFFFF"
                                  << "";
    QTest::newRow("no digits at all") << "xyz"
                                      << "FFFFFF"
                                      << "";
    // Nothing is picked out of a mixed text: dropping the other characters here would leave 01234,
    // yet the field stays at FFFFFF.
    QTest::newRow("digits among other text") << " 0x12-34 "
                                             << "FFFFFF"
                                             << "";
    // A valid beginning is not enough. The 6 digits and 4994 further letters make 5000 characters,
    // and the paste is refused, not cut down to its first six.
    QTest::newRow("a long text beginning with six digits")
        << QStringLiteral("1e400e") + QString(4994, QLatin1Char('x')) << "FFFFFF"
        << "";
}

void TestFrameLayerRow::enteredText()
{
    QFETCH(QString, pasted);
    QFETCH(QString, shown);
    QFETCH(QString, applied);
    editHex();
    paste(pasted);
    QCOMPARE(row()->hexField()->text(), shown);
    if (!applied.isEmpty())
        QCOMPARE(row()->hexInput(), shown);
    // Longer than the wait for a three-digit entry, so a late or second apply would show up in the
    // count.
    m_clock.advanceSeconds(1.1);
    QCOMPARE(m_applied->count(), applied.isEmpty() ? 0 : 1);
    if (!applied.isEmpty())
        QCOMPARE(m_applied->at(0).at(0).toString(), applied);
}

void TestFrameLayerRow::threeDigitsAreAppliedWhenEditingEnds()
{
    editHex();
    QTest::keyClicks(row()->hexField(), QStringLiteral("abc"));
    m_clock.advanceSeconds(0.4);
    // At 0.4 s the wait is still running, and losing the focus applies the digits at once. The
    // further second passes the old deadline, 0.6 s away, so a count still at 1 shows that the
    // wait was dropped and did not fire as well.
    m_elsewhere->setFocus();
    QCOMPARE(m_applied->count(), 1);
    QCOMPARE(m_applied->at(0).at(0).toString(), QStringLiteral("#AABBCC"));
    m_clock.advanceSeconds(1);
    QCOMPARE(m_applied->count(), 1);
}

void TestFrameLayerRow::aRowThatGoesAwayAppliesNothing()
{
    editHex();
    QTest::keyClicks(row()->hexField(), QStringLiteral("abc"));
    // This spy outlives the row. Its connection ends with the sender but its count stays, so a
    // colour sent while the row is being destroyed would be seen too.
    QSignalSpy anything(row(), &FrameLayerRow::hexChanged);
    m_applied.reset();
    // The window goes, and the row with it, before the entry's second is up.
    m_window.reset();
    m_row = nullptr;
    m_clock.advanceSeconds(2);
    QCOMPARE(anything.count(), 0);
    QCOMPARE(m_clock.pendingTaskCountWithin(2), 0);
}

// Goes through rest, typing and rest again. The 9 replaces the selected text and stays while
// #00FF00 arrives; one digit is no code, so when the focus leaves it gives way to the colour that
// waited.
void TestFrameLayerRow::aColourFromElsewhereWaitsForTheTypingToEnd()
{
    // While the field rests, a new colour shows at once, in upper case.
    row()->setHexValue(QStringLiteral("#12ab34"));
    QCOMPARE(row()->hexField()->text(), QStringLiteral("12AB34"));
    // A colour set from outside is noted here as well, not only one that the row has sent itself.
    QCOMPARE(row()->lastAutoAppliedHex(), QStringLiteral("#12AB34"));

    editHex();
    QTest::keyClicks(row()->hexField(), QStringLiteral("9"));
    row()->setHexValue(QStringLiteral("#00FF00"));
    QCOMPARE(row()->hexField()->text(), QStringLiteral("9"));
    // Taken over once the typing ends.
    m_elsewhere->setFocus();
    QCOMPARE(row()->hexField()->text(), QStringLiteral("00FF00"));
    // A further colour shows at once, so the end of the editing has lifted the hold itself and not
    // merely used up the one waiting colour.
    row()->setHexValue(QStringLiteral("#0000FF"));
    QCOMPARE(row()->hexField()->text(), QStringLiteral("0000FF"));
}

// Both typed texts belong to one stretch of editing, with the colour from elsewhere set between
// them. The column shown is the field's text once the focus has left.
void TestFrameLayerRow::afterEditingTheFieldShowsTheFramesColour_data()
{
    QTest::addColumn<QString>("typedBefore");
    QTest::addColumn<QString>("elsewhere"); // a colour set by a slot, a chip or a preset; empty: none
    QTest::addColumn<QString>("typedAfter");
    QTest::addColumn<QString>("applied"); // empty: nothing
    QTest::addColumn<QString>("shown");
    QTest::newRow("a colour from elsewhere, nothing typed") << ""
                                                            << "#00FF00"
                                                            << ""
                                                            << ""
                                                            << "00FF00";
    QTest::newRow("a colour from elsewhere amid the typing") << "9"
                                                             << "#00FF00"
                                                             << ""
                                                             << ""
                                                             << "00FF00";
    // White was present when the editing began, but #00FF00 has replaced it since. Typing ffffff
    // is therefore a change and must be sent; a comparison with the colour at the start would
    // swallow it.
    QTest::newRow("the earlier colour typed back") << ""
                                                   << "#00FF00"
                                                   << "ffffff"
                                                   << "#FFFFFF"
                                                   << "FFFFFF";
    QTest::newRow("the earlier colour in three digits") << ""
                                                        << "#00FF00"
                                                        << "fff"
                                                        << "#FFFFFF"
                                                        << "FFFFFF";
    QTest::newRow("the colour from elsewhere typed") << ""
                                                     << "#00FF00"
                                                     << "00ff00"
                                                     << ""
                                                     << "00FF00";
    // The newer colour beats the three digits still waiting: #AABBCC is sent neither when the
    // focus leaves nor when the second is up.
    QTest::newRow("three digits, then a colour from elsewhere") << "abc"
                                                                << "#00FF00"
                                                                << ""
                                                                << ""
                                                                << "00FF00";
    // Two digits make no code, so the field returns to the frame's white.
    QTest::newRow("an unfinished entry") << "ab"
                                         << ""
                                         << ""
                                         << ""
                                         << "FFFFFF";
    QTest::newRow("three digits") << "abc"
                                  << ""
                                  << ""
                                  << "#AABBCC"
                                  << "AABBCC";
}

void TestFrameLayerRow::afterEditingTheFieldShowsTheFramesColour()
{
    QFETCH(QString, typedBefore);
    QFETCH(QString, elsewhere);
    QFETCH(QString, typedAfter);
    QFETCH(QString, applied);
    QFETCH(QString, shown);
    editHex();
    QTest::keyClicks(row()->hexField(), typedBefore);
    if (!elsewhere.isEmpty())
        row()->setHexValue(elsewhere);
    QTest::keyClicks(row()->hexField(), typedAfter);
    m_elsewhere->setFocus();
    QCOMPARE(row()->hexField()->text(), shown);
    QCOMPARE(m_applied->count(), applied.isEmpty() ? 0 : 1);
    if (!applied.isEmpty())
        QCOMPARE(m_applied->at(0).at(0).toString(), applied);
    m_clock.advanceSeconds(2);
    QCOMPARE(m_applied->count(), applied.isEmpty() ? 0 : 1);
}

// The input has no number sign; the result has one. With three digits each is doubled and raised
// to upper case: a, 1, F gives AA, 11, FF.
void TestFrameLayerRow::normalizedHex_data()
{
    QTest::addColumn<QString>("filtered");
    QTest::addColumn<QString>("normalized");
    QTest::newRow("three digits doubled") << "a1F"
                                          << "#AA11FF";
    QTest::newRow("six digits in upper case") << "ab12cd"
                                              << "#AB12CD";
}

void TestFrameLayerRow::normalizedHex()
{
    QFETCH(QString, filtered);
    QTEST(FrameLayerRow::normalizedHex(filtered), "normalized");
}

void TestFrameLayerRow::pixelWidthFromField_data()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    QTest::addColumn<double>("typed");
    // No accepted width is negative, so -1 is free to stand for an empty result.
    QTest::addColumn<int>("written"); // -1: refused
    QTest::newRow("a width within the range") << 730.0 << 730;
    // Rounding halves to the even number would give 2 here.
    QTest::newRow("halves round away from zero") << 2.5 << 3;
    QTest::newRow("below one") << 0.4 << 1;
    QTest::newRow("above the range") << 5000.0 << 1500;
    // 9.2e18 lies just below 2^63, about 9.223e18, so it can still be rounded to a 64-bit integer
    // and is then held at the top of the range, 1500. From 2^63 on, the value is refused instead
    // of held.
    QTest::newRow("beyond an int, still a 64-bit integer") << 9.2e18 << 1500;
    QTest::newRow("2^63 has no 64-bit integer") << 9223372036854775808.0 << -1;
    QTest::newRow("far beyond") << 1e300 << -1;
    QTest::newRow("the largest finite real") << std::numeric_limits<double>::max() << -1;
    QTest::newRow("infinity") << infinity << -1;
    QTest::newRow("not a number") << nan << -1;
}

void TestFrameLayerRow::pixelWidthFromField()
{
    QFETCH(double, typed);
    QFETCH(int, written);
    const std::optional<int> result = FrameLayerRow::pixelWidthFromField(typed);
    QCOMPARE(result, written < 0 ? std::nullopt : std::optional(written));
}

void TestFrameLayerRow::aSwapSlidesTheControlsOnlyWithAnEdge()
{
    Animations::setEnabled(true);
    ContentBlockTransition* block = row()->contentBlock();
    // No edge has been set yet, so the new token swaps the controls without movement. The second
    // token, after an edge is set, starts the slide.
    row()->setContentAnimationToken(1);
    QVERIFY(!block->isTransitionRunning());

    row()->setContentTransitionEdge(Qt::RightEdge);
    row()->setContentAnimationToken(2);
    QVERIFY(block->isTransitionRunning());
    // The new controls start at the edge and come in from there.
    QCOMPARE(block->content()->x(), block->width());
    Animations::setEnabled(false);
}

QTEST_MAIN(TestFrameLayerRow)
#include "TestFrameLayerRow.moc"
