/*
 * Tests the split in two layers. The first tests call the SplitGeometry functions with plain
 * numbers; the later ones build a real view and send mouse events to its divider. The stored
 * fraction is the trailing pane's share of the width left without the divider, while the divider
 * position is the leading pane's width, so one grows as the other shrinks. The view turns a
 * fraction into a position, keeps it within the limits and reports the resulting share through
 * fractionEdited.
 */
#include "L10n.h"
#include "NativeDropzoneSplitView.h"
#include "SplitGeometry.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

// The panel's two-pane split: its limits, the even split it snaps to, and a divider drag that stays
// within the limits and says while it is under way.
class TestSplitView : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void limits_data();
    void limits();
    void storedShareToDivider_data();
    void storedShareToDivider();
    void dividerToShare_data();
    void dividerToShare();
    void dragsStopAtTheLimits_data();
    void dragsStopAtTheLimits();
    void tolerancesKeepDividerAndShareFromChasingEachOther();

    void theStoredSharePlacesTheDivider();
    void aDividerDragFlagsResizingAndWritesTheShare();
    void aDragIsNeverOverriddenFromOutside();
    void pressesInAPaneNeverStartADrag();
    void aViewNotLaidOutYetLeavesEverythingAlone();
    void theDividerIsNamedForAScreenReader();
};

namespace {

// With 600 pixels to share, these minimums allow a trailing share of 0.48 to 0.7, or a divider
// between 180 and 312. Many expected values below rest on that.
constexpr double minLeading = 180;
constexpr double minTrailing = 288;
constexpr int dividerWidth = 14;

void sendMouse(QWidget* widget, QEvent::Type type, QPointF pos);

struct Split
{
    // The panes stand before the view because members are initialized in order of declaration and
    // the view takes both.
    QWidget* leading = new QWidget;
    QWidget* trailing = new QWidget;
    NativeDropzoneSplitView view {leading, trailing};

    explicit Split(int sharedWidth)
    {
        view.setMinLeadingWidth(minLeading);
        view.setMinTrailingWidth(minTrailing);
        view.setDividerWidth(dividerWidth);
        // The divider's width is added, so sharedWidth is what the two panes really have between
        // them.
        view.resize(sharedWidth + dividerWidth, 200);
        view.show();
    }

    // Returns whatever widget lies at the divider's middle, which may be a pane or null if the
    // divider isn't there; callers that depend on it check for that.
    QWidget* divider() const { return view.childAt(view.dividerPosition() + dividerWidth / 2, 100); }
    // Moves the pointer, pressed on the divider's middle, to where the divider should start.
    void dragTo(double position) const
    {
        // Mouse positions are relative to the grip, which moves during the drag, so it is looked
        // up afresh for each move. With the grip at 240, dragTo(40) sends x = 40 - 240 + 7 = -193.
        QWidget* grip = divider();
        sendMouse(grip, QEvent::MouseMove, {position - grip->x() + dividerWidth / 2, 100});
    }
};

void sendMouse(QWidget* widget, QEvent::Type type, QPointF pos)
{
    // Follows Qt's convention: a move names no button of its own but lists the held one, and a
    // release no longer lists the button it lets go.
    const auto button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const auto buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    // Delivered straight to the widget, so a position outside it still arrives there, as it would
    // while the mouse is grabbed.
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace

void TestSplitView::limits_data()
{
    QTest::addColumn<double>("sharedWidth");
    QTest::addColumn<double>("minLeadingWidth");
    QTest::addColumn<double>("minTrailingWidth");
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");
    // Lower limit 288 / 600 = 0.48, upper limit (600 - 180) / 600 = 0.7.
    QTest::newRow("both minimums fit") << 600.0 << minLeading << minTrailing << 0.48 << 0.7;
    // 288 / 300 = 0.96 is cut to 0.8. The leading minimum would allow no more than 0.4, so both
    // can't hold and the upper limit is raised to 0.8.
    QTest::newRow("trailing minimum capped, it wins") << 300.0 << minLeading << minTrailing << 0.8 << 0.8;
    QTest::newRow("no minimums: 16 to 80 %") << 1000.0 << 0.0 << 0.0 << 0.16 << 0.8;
    // The leading pane would leave 50 / 600 = 0.083, less than the 0.16 the trailing pane keeps in
    // any case.
    QTest::newRow("leading minimum squeezes to the lower limit") << 600.0 << 550.0 << 0.0 << 0.16 << 0.16;
}

void TestSplitView::limits()
{
    QFETCH(double, sharedWidth);
    QFETCH(double, minLeadingWidth);
    QFETCH(double, minTrailingWidth);
    QFETCH(double, lower);
    QFETCH(double, upper);
    const auto range = SplitGeometry::limits(sharedWidth, minLeadingWidth, minTrailingWidth);
    QCOMPARE(range.lower, lower);
    QCOMPARE(range.upper, upper);
}

void TestSplitView::storedShareToDivider_data()
{
    QTest::addColumn<double>("sharedWidth");
    QTest::addColumn<double>("fraction");
    QTest::addColumn<double>("leadingWidth");
    QTest::newRow("above the upper limit") << 600.0 << 0.85 << 180.0;
    // 0.3 is raised to 0.48, so the leading pane gets 0.52 * 600 = 312.
    QTest::newRow("below the lower limit") << 600.0 << 0.3 << 312.0;
    QTest::newRow("within the limits") << 600.0 << 0.6 << 240.0;
    // The limits are 0.8 and 0.8 here, which leaves 0.2 * 300 = 60 whatever share is stored.
    QTest::newRow("too narrow for the trailing minimum") << 300.0 << 0.5 << 60.0;
}

void TestSplitView::storedShareToDivider()
{
    QFETCH(double, sharedWidth);
    QFETCH(double, fraction);
    QFETCH(double, leadingWidth);
    const auto range = SplitGeometry::limits(sharedWidth, minLeading, minTrailing);
    QCOMPARE(SplitGeometry::leadingWidthFor(fraction, sharedWidth, range), leadingWidth);
}

void TestSplitView::dividerToShare_data()
{
    QTest::addColumn<double>("trailingWidth");
    QTest::addColumn<double>("fraction");
    // 282.1 / 600 = 0.4702 lies inside the snapping range; 282 / 600 is its edge, 0.47, and
    // doesn't snap.
    QTest::newRow("just above 0.47 snaps to a half") << 282.1 << 0.5;
    QTest::newRow("just below 0.53 snaps to a half") << 317.9 << 0.5;
    QTest::newRow("0.47 itself stays") << 282.0 << 0.47;
    QTest::newRow("0.6 stays") << 360.0 << 0.6;
    QTest::newRow("beyond the upper limit") << 560.0 << 0.8;
}

void TestSplitView::dividerToShare()
{
    QFETCH(double, trailingWidth);
    QFETCH(double, fraction);
    const auto range = SplitGeometry::limits(600, 0, 0);
    QCOMPARE(SplitGeometry::fractionFor(trailingWidth, 600, range), fraction);
    // A half the limits forbid is not stored.
    QCOMPARE(SplitGeometry::fractionFor(150, 300, SplitGeometry::limits(300, minLeading, minTrailing)), 0.8);
}

void TestSplitView::dragsStopAtTheLimits_data()
{
    QTest::addColumn<double>("proposed");
    QTest::addColumn<double>("allowed");
    QTest::newRow("trailing pane wider than the upper limit") << 100.0 << 180.0;
    QTest::newRow("trailing pane narrower than the lower limit") << 400.0 << 312.0;
    QTest::newRow("within the limits") << 250.0 << 250.0;
}

void TestSplitView::dragsStopAtTheLimits()
{
    QFETCH(double, proposed);
    QFETCH(double, allowed);
    // 614 is the full width, 600 to share plus the divider's 14. A divider at 100 would give the
    // trailing pane 500 / 600 = 0.83, so it stops at 180.
    QCOMPARE(SplitGeometry::constrainedDividerPosition(proposed, 614, dividerWidth, minLeading, minTrailing),
        allowed);
}

void TestSplitView::tolerancesKeepDividerAndShareFromChasingEachOther()
{
    // Placing the divider changes the share and the share places the divider, so tiny rounding
    // differences have to be ignored or the two would keep setting each other off. The flag set to
    // true asks for the move even without a difference.
    QVERIFY(!SplitGeometry::dividerNeedsMove(100, 100.5, false));
    QVERIFY(SplitGeometry::dividerNeedsMove(100, 100.6, false));
    QVERIFY(SplitGeometry::dividerNeedsMove(100, 100, true));
    QVERIFY(!SplitGeometry::fractionNeedsWrite(0.5, 0.5004));
    QVERIFY(SplitGeometry::fractionNeedsWrite(0.5, 0.5006));
}

void TestSplitView::theStoredSharePlacesTheDivider()
{
    Split split(600);
    QSignalSpy written(&split.view, &NativeDropzoneSplitView::fractionEdited);
    split.view.setFraction(0.3);
    // 0.3 is below the limit of 0.48, so the divider goes to 312. It stays there although the
    // share reported below snaps to 0.5.
    QCOMPARE(split.view.dividerPosition(), 312.0);
    QCOMPARE(split.leading->width(), 312);
    QCOMPARE(split.trailing->geometry(), QRect(312 + dividerWidth, 0, 288, 200));
    // What the divider stands for is stored: 0.48 is near enough to an even split.
    QCOMPARE(written.count(), 1);
    QCOMPARE(written.at(0).at(0).toDouble(), 0.5);

    split.view.resize(300 + dividerWidth, 200); // too narrow for both minimums
    QCOMPARE(split.trailing->width(), 240);
    QCOMPARE(split.leading->width(), 60);
}

void TestSplitView::aDividerDragFlagsResizingAndWritesTheShare()
{
    Split split(600);
    split.view.setFraction(0.6);
    QSignalSpy resizing(&split.view, &NativeDropzoneSplitView::resizingChanged);
    QSignalSpy written(&split.view, &NativeDropzoneSplitView::fractionEdited);
    QWidget* divider = split.divider();
    // The lookup goes by position, so this makes sure that the events below hit the divider and
    // not a pane.
    QVERIFY(divider && divider != split.leading && divider != split.trailing);

    // 7 is half the divider's width; dragTo counts on the press being in the middle.
    sendMouse(divider, QEvent::MouseButtonPress, {7, 100});
    QVERIFY(split.view.isResizing());
    split.dragTo(40); // far past the upper limit
    // At 40 the trailing share would be 560 / 600 = 0.93; it is held at 0.7, which puts the
    // divider at 180.
    QCOMPARE(split.view.dividerPosition(), 180.0);
    QCOMPARE(written.last().at(0).toDouble(), 0.7); // the share follows the drag
    split.dragTo(292); // a trailing share of 0.513
    sendMouse(divider, QEvent::MouseButtonRelease, {7, 100});

    QVERIFY(!split.view.isResizing());
    // One signal for the press and one for the release; the moves between them add none.
    QCOMPARE(resizing.count(), 2);
    QCOMPARE(resizing.at(0).at(0).toBool(), true);
    QCOMPARE(resizing.at(1).at(0).toBool(), false);
    QCOMPARE(split.view.fraction(), 0.5);
    QCOMPARE(written.last().at(0).toDouble(), 0.5);
}

void TestSplitView::aDragIsNeverOverriddenFromOutside()
{
    Split split(600);
    split.view.setFraction(0.6);
    QWidget* divider = split.divider();
    sendMouse(divider, QEvent::MouseButtonPress, {7, 100});
    split.view.setFraction(0.5);
    // A half would have put the divider at 300; it stays where 0.6 placed it, at 240.
    QCOMPARE(split.view.dividerPosition(), 240.0);
    sendMouse(divider, QEvent::MouseButtonRelease, {7, 100});
    QCOMPARE(split.view.fraction(), 0.6); // read back from the divider, not the ignored value
}

void TestSplitView::pressesInAPaneNeverStartADrag()
{
    Split split(600);
    QSignalSpy resizing(&split.view, &NativeDropzoneSplitView::resizingChanged);
    sendMouse(split.leading, QEvent::MouseButtonPress, {10, 10});
    sendMouse(split.trailing, QEvent::MouseButtonPress, {10, 10});
    QVERIFY(resizing.isEmpty());
    QVERIFY(!split.view.isResizing());
}

void TestSplitView::aViewNotLaidOutYetLeavesEverythingAlone()
{
    Split split(1); // one pixel to share
    const double before = split.view.dividerPosition();
    QSignalSpy written(&split.view, &NativeDropzoneSplitView::fractionEdited);
    split.view.setFraction(0.3);
    split.view.setMinTrailingWidth(100);
    // Compared with the position before, since the test is about nothing moving, not about a
    // particular place.
    QCOMPARE(split.view.dividerPosition(), before);
    QVERIFY(written.isEmpty());
}

void TestSplitView::theDividerIsNamedForAScreenReader()
{
    L10n::setManualLanguageCode(QStringLiteral("en"));
    Split split(700);
    QWidget* divider = split.divider();
    QVERIFY(divider && divider != split.leading && divider != split.trailing);
    QCOMPARE(divider->accessibleName(), L10n::t(L10nKey::dropzoneDividerName));
    QVERIFY(!divider->accessibleName().isEmpty());
    L10n::setManualLanguageCode(QStringLiteral("de"));
    // A literal text, unlike the English check, so a lookup that still returned English couldn't
    // pass by agreeing with itself.
    QCOMPARE(divider->accessibleName(), QStringLiteral("Trennlinie zwischen den Ablagebereichen"));
    // This class has no cleanup slot, so the shared language setting is given back here.
    L10n::setManualLanguageCode(std::nullopt);
}

QTEST_MAIN(TestSplitView)
#include "TestSplitView.moc"
