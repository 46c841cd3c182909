/*
 * Drives a FrameModeSwitch with synthetic clicks, setter calls and an accessibility press, then
 * checks its state, its doubleBorderToggled signal and its texts. The language and the colour
 * scheme are shared by the whole process, so cleanup() puts both back between tests. Spies are
 * attached before the action under test, because a QSignalSpy records only what is emitted after
 * it exists. Tests that aim the mouse or sample a pixel first fix the width at 240, so that their
 * points can be worked out by hand.
 */
#include "FrameModeSwitch.h"
#include "L10n.h"
#include "Theme.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>

// The frame mode switch: a click anywhere switches, its corners are not part of it, and the
// scheme recolours it at once.
class TestFrameModeSwitch : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this after each test function and each data row, even when a failed check has
    // returned early. Resetting at the end of a test body instead would let a failure leave German
    // or the dark scheme to the tests that follow.
    void cleanup()
    {
        L10n::setManualLanguageCode(std::nullopt);
        Theme::current().setScheme(ColorScheme::light);
    }
    void aClickAnywhereSwitches_data();
    void aClickAnywhereSwitches();
    void twoClicksReturnToTheFirstMode();
    void theRoundedCornersTakeNoClicks();
    void anOwnersValueIsShownNotReported();
    void theSchemeRecoloursAllButTheHighlight();
    void itIsNamedInTheCurrentLanguage();
    void aScreenReaderPressesItAsAButton();
};

// At width 240 the fractions give x = 180, 60, 180 and 120. With start false the left half is the
// active one, so 180 is inactive there and active once start is true.
void TestFrameModeSwitch::aClickAnywhereSwitches_data()
{
    QTest::addColumn<bool>("start");
    QTest::addColumn<double>("across"); // where the click lands, as a fraction of the width
    QTest::newRow("the inactive half") << false << 0.75;
    QTest::newRow("the active half") << false << 0.25;
    QTest::newRow("the active half of double") << true << 0.75;
    QTest::newRow("the glyph on the seam") << true << 0.5;
}

void TestFrameModeSwitch::aClickAnywhereSwitches()
{
    QFETCH(bool, start);
    QFETCH(double, across);
    FrameModeSwitch modeSwitch;
    modeSwitch.resize(240, FrameModeSwitch::height);
    modeSwitch.setDoubleBorderEnabled(start);
    QSignalSpy toggles(&modeSwitch, &FrameModeSwitch::doubleBorderToggled);
    // The integer cast gives whole pixels, such as 240 * 0.75 = 180, and half the height keeps the
    // click clear of the rounded corners.
    QTest::mouseClick(
        &modeSwitch, Qt::LeftButton, {}, QPoint(int(240 * across), FrameModeSwitch::height / 2));
    QCOMPARE(toggles.count(), 1);
    // The signal carries the value after the switch, so a start of false must report true.
    QCOMPARE(toggles.at(0).at(0).toBool(), !start);
    QCOMPARE(modeSwitch.isDoubleBorderEnabled(), !start);
}

void TestFrameModeSwitch::twoClicksReturnToTheFirstMode()
{
    FrameModeSwitch modeSwitch;
    modeSwitch.resize(240, FrameModeSwitch::height);
    QSignalSpy toggles(&modeSwitch, &FrameModeSwitch::doubleBorderToggled);
    // Both clicks use the same point in the left half. It is active before the first click and
    // inactive before the second, so the way back to single does not depend on which half is hit.
    QTest::mouseClick(&modeSwitch, Qt::LeftButton, {}, QPoint(60, 17));
    QTest::mouseClick(&modeSwitch, Qt::LeftButton, {}, QPoint(60, 17));
    QCOMPARE(toggles.count(), 2);
    QCOMPARE(toggles.at(1).at(0).toBool(), false);
    QVERIFY(!modeSwitch.isDoubleBorderEnabled());
}

void TestFrameModeSwitch::theRoundedCornersTakeNoClicks()
{
    FrameModeSwitch modeSwitch;
    modeSwitch.resize(240, FrameModeSwitch::height);
    QSignalSpy toggles(&modeSwitch, &FrameModeSwitch::doubleBorderToggled);
    QTest::mouseClick(&modeSwitch, Qt::LeftButton, {}, QPoint(1, 1));
    // Near the opposite corner: x runs from 0 to 239, so 238 is one pixel in from the right edge.
    QTest::mouseClick(&modeSwitch, Qt::LeftButton, {}, QPoint(238, 32));
    QCOMPARE(toggles.count(), 0);
    // Same y as the first corner click but x = 13 instead of 1, which tells a curved hit area from
    // a plain margin along the edge.
    QTest::mouseClick(&modeSwitch, Qt::LeftButton, {}, QPoint(13, 1)); // the top edge, past the curve
    QCOMPARE(toggles.count(), 1);
}

void TestFrameModeSwitch::anOwnersValueIsShownNotReported()
{
    FrameModeSwitch modeSwitch;
    QSignalSpy toggles(&modeSwitch, &FrameModeSwitch::doubleBorderToggled);
    // Setting the value from code must stay silent, or an owner that writes back on the signal
    // would answer its own change.
    modeSwitch.setDoubleBorderEnabled(true);
    QVERIFY(modeSwitch.isDoubleBorderEnabled());
    QCOMPARE(toggles.count(), 0);
    // The description follows the setter as well as clicks, so a screen reader hears the mode the
    // owner chose.
    QCOMPARE(modeSwitch.accessibleDescription(), L10n::t(L10nKey::doubleFrame));
}

void TestFrameModeSwitch::theSchemeRecoloursAllButTheHighlight()
{
    const auto light = FrameModeSwitch::colors(ColorScheme::light);
    const auto dark = FrameModeSwitch::colors(ColorScheme::dark);
    QVERIFY(light.background != dark.background);
    QVERIFY(light.stroke != dark.stroke);
    QVERIFY(light.seam != dark.seam);
    QVERIFY(light.glyph != dark.glyph);
    QVERIFY(light.glyphBackground != dark.glyphBackground);
    // The highlight is the one colour of the set that both schemes share.
    QCOMPARE(light.activeHalf, dark.activeHalf);

    // And the widget shows the new scheme at once: a spot of the inactive half changes colour.
    FrameModeSwitch modeSwitch;
    modeSwitch.resize(240, FrameModeSwitch::height);
    // 228 lies in the right half, inactive while the mode is single, and is well away from the
    // seam at 120.
    const QPoint inactiveSpot(228, 17);
    // grab() renders the widget on the spot, so it need not be shown and no event loop has to run
    // between the change of scheme and the second sample.
    const QColor before = modeSwitch.grab().toImage().pixelColor(inactiveSpot);
    Theme::current().setScheme(ColorScheme::dark);
    const QColor after = modeSwitch.grab().toImage().pixelColor(inactiveSpot);
    QVERIFY(before != after);
}

void TestFrameModeSwitch::itIsNamedInTheCurrentLanguage()
{
    // A fixed starting language keeps the later comparison with German meaningful on a machine set
    // to German.
    L10n::setManualLanguageCode(QStringLiteral("en"));
    FrameModeSwitch modeSwitch;
    const QString english = modeSwitch.accessibleName();
    QCOMPARE(english, L10n::t(L10nKey::frameModeA11y));
    QCOMPARE(modeSwitch.toolTip(), L10n::t(L10nKey::frameModeTooltip));
    // The widget already exists here, so its texts have to follow the change without being built
    // again.
    L10n::setManualLanguageCode(QStringLiteral("de"));
    QCOMPARE(modeSwitch.accessibleName(), L10n::t(L10nKey::frameModeA11y));
    // Without this check, a missing German text that falls back to English would pass the
    // comparison above.
    QVERIFY(modeSwitch.accessibleName() != english);
    QCOMPARE(modeSwitch.accessibleDescription(), L10n::t(L10nKey::singleFrame));
}

void TestFrameModeSwitch::aScreenReaderPressesItAsAButton()
{
    FrameModeSwitch modeSwitch;
    // As in the panel: on screen, where a click reaches it too.
    modeSwitch.show();
    QVERIFY(QTest::qWaitForWindowExposed(&modeSwitch));
    QSignalSpy toggles(&modeSwitch, &FrameModeSwitch::doubleBorderToggled);
    // Qt's accessibility cache owns this interface, so the test must not delete it.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&modeSwitch);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::Button);
    QCOMPARE(accessible->text(QAccessible::Name), L10n::t(L10nKey::frameModeA11y));
    QAccessibleActionInterface* actions = accessible->actionInterface();
    QVERIFY(actions);
    // The press goes through the accessibility action instead of a mouse event, yet must toggle
    // once and report once, just as a click does.
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(toggles.count(), 1);
    QVERIFY(modeSwitch.isDoubleBorderEnabled());
    QCOMPARE(accessible->text(QAccessible::Description), L10n::t(L10nKey::doubleFrame));
}

QTEST_MAIN(TestFrameModeSwitch)
#include "TestFrameModeSwitch.moc"
