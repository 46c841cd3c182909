/*
 * Checks the geometry of the popover and the detached window as functions of plain rectangles,
 * with no window or real screen. For the popover, the panel's edge comes first, as it picks the
 * fallback anchor; anchor and edge then give both the rectangle and the height limit. The detached
 * window has its own rules for staying inside the free area and for accepting a saved frame. In
 * the expected values, QRect's right() and bottom() are the last pixel inside, one less than
 * position plus size.
 */
#include "DetachedWindow.h"
#include "PopoverPlacement.h"

#include <QTest>

using Edge = PopoverPlacement::PanelEdge;

// Where the popover goes for a tray on a top or a bottom panel, on one screen and on several, and
// how tall it may be there.
class TestPopoverPlacement : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void popoverRect_data();
    void popoverRect();
    void anchorFallsBackToPointerThenPanelEnd_data();
    void anchorFallsBackToPointerThenPanelEnd();
    void panelEdge_data();
    void panelEdge();
    void boundedHeight_data();
    void boundedHeight();
    void detachedWindowKeptInside_data();
    void detachedWindowKeptInside();
    void savedFrameIsRestoredOnlyWhereReachable_data();
    void savedFrameIsRestoredOnlyWhereReachable();
};

void TestPopoverPlacement::popoverRect_data()
{
    QTest::addColumn<QRect>("anchor");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<Edge>("edge");
    QTest::addColumn<QRect>("expected");

    const QSize panel(620, 760);
    // A 1920 x 1080 screen with a 30 pixel panel at the top, or at the bottom.
    const QRect belowTopPanel(0, 30, 1920, 1050);
    const QRect aboveBottomPanel(0, 0, 1920, 1050);

    // The icon's centre is at x 1860, so the left edge would be 1836 and the popover would run
    // past the screen; it moves back to 1920 - 620 = 1300. The icon ends at y 26, above the free
    // area, so the top is 30.
    QTest::newRow("top panel, icon near the right end: hugs the right edge")
        << QRect(1850, 4, 22, 22) << panel << belowTopPanel << Edge::top << QRect(1300, 30, 620, 760);
    // The centre is a whole pixel, (389 + 410) / 2 = 399 rounded down, and 399 - 24 = 375.
    QTest::newRow("top panel, icon far left: left edge 24 left of the icon's centre")
        << QRect(389, 4, 22, 22) << panel << belowTopPanel << Edge::top << QRect(375, 30, 620, 760);
    QTest::newRow("top panel, icon at the very left: kept inside the screen")
        << QRect(2, 4, 22, 22) << panel << belowTopPanel << Edge::top << QRect(0, 30, 620, 760);
    QTest::newRow("top panel, icon reaching below the panel: hangs under the icon")
        << QRect(1850, 20, 22, 22) << panel << belowTopPanel << Edge::top << QRect(1300, 42, 620, 760);
    // Growing from the icon alone, the top would be 1054 - 760 = 294, but the popover may not pass
    // the end of the free area: 1050 - 760 = 290.
    QTest::newRow("bottom panel: grows upward from the icon") << QRect(1850, 1054, 22,
        22) << panel << aboveBottomPanel << Edge::bottom << QRect(1300, 290, 620, 760);
    // 1050 - 1200 = -150, so the top is held at 0 and the excess runs off the lower end.
    QTest::newRow("bottom panel, popover taller than the room: top stays on screen") << QRect(1850, 1054, 22,
        22) << QSize(620, 1200) << aboveBottomPanel << Edge::bottom << QRect(1300, 0, 620, 1200);
    QTest::newRow("second screen to the right, top panel")
        << QRect(3800, 4, 22, 22) << panel << QRect(1920, 30, 1920, 1050) << Edge::top
        << QRect(3220, 30, 620, 760);
    // The free area ends at x -1280 + 1280 = 0, so the left edge is -620. Negative positions are
    // ordinary here and must not be clamped to zero.
    QTest::newRow("screen left of the primary, negative coordinates, bottom panel") << QRect(-300, 1054, 22,
        22) << panel << QRect(-1280, 0, 1280, 1050) << Edge::bottom << QRect(-620, 290, 620, 760);
    // Keeping the right edge inside would give 600 - 620 = -20. The left limit wins, so x is 0 and
    // 20 pixels hang over on the right.
    QTest::newRow("screen narrower than the popover: its left edge")
        << QRect(500, 4, 22, 22) << panel << QRect(0, 30, 600, 1000) << Edge::top << QRect(0, 30, 620, 760);
    QTest::newRow("screen below another, top panel of its own") << QRect(1850, 1084, 22,
        22) << panel << QRect(0, 1110, 1920, 1050) << Edge::top << QRect(1300, 1110, 620, 760);
}

void TestPopoverPlacement::popoverRect()
{
    QFETCH(QRect, anchor);
    QFETCH(QSize, size);
    QFETCH(QRect, available);
    QFETCH(Edge, edge);
    QFETCH(QRect, expected);
    QCOMPARE(PopoverPlacement::popoverRect(anchor, size, available, edge), expected);
}

void TestPopoverPlacement::anchorFallsBackToPointerThenPanelEnd_data()
{
    QTest::addColumn<std::optional<QRect>>("trayGeometry");
    QTest::addColumn<std::optional<QPoint>>("pointer");
    QTest::addColumn<Edge>("edge");
    QTest::addColumn<QRect>("expected");

    const QRect icon(1700, 4, 22, 22);
    QTest::newRow("the tray's geometry first")
        << std::optional(icon) << std::optional(QPoint(5, 5)) << Edge::top << icon;
    QTest::newRow("an empty geometry is none: the pointer")
        << std::optional(QRect()) << std::optional(QPoint(1500, 10)) << Edge::top << QRect(1500, 10, 1, 1);
    // The last resort is a single pixel just outside the free area, on the panel's side: y 29
    // above an area starting at 30, or y 1080 below one whose last row is 1079.
    QTest::newRow("neither, top panel: the panel's right end")
        << std::optional<QRect>() << std::optional<QPoint>() << Edge::top << QRect(1919, 29, 1, 1);
    QTest::newRow("neither, bottom panel: the panel's right end")
        << std::optional<QRect>() << std::optional<QPoint>() << Edge::bottom << QRect(1919, 1080, 1, 1);
}

void TestPopoverPlacement::anchorFallsBackToPointerThenPanelEnd()
{
    QFETCH(std::optional<QRect>, trayGeometry);
    QFETCH(std::optional<QPoint>, pointer);
    QFETCH(Edge, edge);
    QFETCH(QRect, expected);
    const QRect available = edge == Edge::top ? QRect(0, 30, 1920, 1050) : QRect(0, 0, 1920, 1080);
    const QRect anchor = PopoverPlacement::anchorRect({trayGeometry, pointer}, available, edge);
    QCOMPARE(anchor, expected);
    // Without any anchor the popover still lands in the top or bottom right corner of the free area.
    if (!trayGeometry && !pointer) {
        // The one-pixel anchor is pushed into the corner by the usual limits: x is 1920 - 620 =
        // 1300, and for the bottom panel y is 1080 - 700 = 380, whose last row is 1079.
        const QRect placed = PopoverPlacement::popoverRect(anchor, QSize(620, 700), available, edge);
        QCOMPARE(placed.right(), available.right());
        QCOMPARE(edge == Edge::top ? placed.top() : placed.bottom(),
            edge == Edge::top ? available.top() : available.bottom());
    }
}

void TestPopoverPlacement::panelEdge_data()
{
    QTest::addColumn<std::optional<QRect>>("anchor");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<Edge>("expected");

    QTest::newRow("icon in the upper half")
        << std::optional(QRect(1800, 2, 22, 22)) << QRect(0, 30, 1920, 1050) << Edge::top;
    QTest::newRow("icon in the lower half")
        << std::optional(QRect(1800, 1056, 22, 22)) << QRect(0, 0, 1920, 1050) << Edge::bottom;
    // Without an icon, the free area is compared with the whole 1920 x 1080 screen: it ends at
    // 1040, which leaves 40 pixels below.
    QTest::newRow("no icon, free area leaves a strip at the bottom")
        << std::optional<QRect>() << QRect(0, 0, 1920, 1040) << Edge::bottom;
    QTest::newRow("no icon, strip at the top")
        << std::optional<QRect>() << QRect(0, 40, 1920, 1040) << Edge::top;
    QTest::newRow("no icon, no panel at all")
        << std::optional<QRect>() << QRect(0, 0, 1920, 1080) << Edge::top;
}

void TestPopoverPlacement::panelEdge()
{
    QFETCH(std::optional<QRect>, anchor);
    QFETCH(QRect, available);
    QFETCH(Edge, expected);
    QCOMPARE(PopoverPlacement::panelEdge(anchor, QRect(0, 0, 1920, 1080), available), expected);
}

void TestPopoverPlacement::boundedHeight_data()
{
    QTest::addColumn<double>("requested");
    QTest::addColumn<std::optional<QRect>>("anchor");
    QTest::addColumn<std::optional<QRect>>("available");
    QTest::addColumn<Edge>("edge");
    QTest::addColumn<double>("expected");

    const auto icon = std::optional(QRect(1200, 5, 22, 22));
    // The smallest limit wins: 90 % is 810, the room under the icon is 930 - 27 - 14 = 889, and
    // the request is 1800.
    QTest::newRow("largest request on a 900 high free area: 90 % of it")
        << 1800.0 << icon << std::optional(QRect(0, 30, 1440, 900)) << Edge::top << 810.0;
    // 90 % of 500 is 450, but 560 is a floor, even where it exceeds the free area.
    QTest::newRow("very small screen: still 560")
        << 1800.0 << icon << std::optional(QRect(0, 30, 800, 500)) << Edge::top << 560.0;
    // The icon ends at 300 + 22 = 322, and 1000 - 322 - 14 = 664 is less than the 90 % limit of
    // 900.
    QTest::newRow("room under the icon decides: bottom of the free area less 14")
        << 1800.0 << std::optional(QRect(1200, 300, 22, 22)) << std::optional(QRect(0, 0, 1440, 1000))
        << Edge::top << 664.0;
    QTest::newRow("bottom panel: the room above the icon less 14")
        << 1800.0 << std::optional(QRect(1200, 660, 22, 22)) << std::optional(QRect(0, 0, 1920, 1050))
        << Edge::bottom << 646.0;
    QTest::newRow("a request inside every bound is kept")
        << 700.0 << icon << std::optional(QRect(0, 30, 1920, 1050)) << Edge::top << 700.0;
    QTest::newRow("no screen: 856 and 810")
        << 1800.0 << std::optional<QRect>() << std::optional<QRect>() << Edge::top << 810.0;
}

void TestPopoverPlacement::boundedHeight()
{
    QFETCH(double, requested);
    QFETCH(std::optional<QRect>, anchor);
    QFETCH(std::optional<QRect>, available);
    QFETCH(Edge, edge);
    QFETCH(double, expected);
    const double bounded = PopoverPlacement::boundedHeight(requested,
        PopoverPlacement::maxHeightForStatusItem(anchor, available, edge),
        PopoverPlacement::ninetyPercentVisibleHeight(available));
    QCOMPARE(bounded, expected);
}

void TestPopoverPlacement::detachedWindowKeptInside_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("expected");
    // The free area of a 1920 x 1080 screen under a 30 pixel panel; the window stays 8 inside it.
    QTest::newRow("inside: unchanged") << QRect(100, 100, 620, 800) << QRect(100, 100, 620, 800);
    // The area ends at 1080, or 1072 with the margin, so y is 1072 - 800 = 272.
    QTest::newRow("grown past the bottom: moves up")
        << QRect(100, 400, 620, 800) << QRect(100, 272, 620, 800);
    QTest::newRow("past the right edge: moves left")
        << QRect(1500, 100, 620, 800) << QRect(1292, 100, 620, 800);
    // Fitting the bottom would give 1072 - 1200 = -128; the top limit, 30 + 8 = 38, takes
    // precedence.
    QTest::newRow("taller than the area: the title bar stays on screen")
        << QRect(100, 100, 620, 1200) << QRect(100, 38, 620, 1200);
}

void TestPopoverPlacement::detachedWindowKeptInside()
{
    QFETCH(QRect, frame);
    QFETCH(QRect, expected);
    QCOMPARE(DetachedWindow::keptInside(frame, QRect(0, 30, 1920, 1050)), expected);
}

void TestPopoverPlacement::savedFrameIsRestoredOnlyWhereReachable_data()
{
    QTest::addColumn<QString>("saved");
    QTest::addColumn<bool>("restored");
    QTest::newRow("on the screen") << "1200 60 620 900" << true;
    QTest::newRow("on the second screen") << "2500 60 620 900" << true;
    QTest::newRow("on a monitor that is gone") << "5000 60 620 900" << false;
    // The second screen ends at x 3840, so just 10 pixels of the frame's width would show.
    QTest::newRow("only a sliver left on screen") << "3830 60 620 900" << false;
    QTest::newRow("not a frame") << "wide and tall" << false;
    QTest::newRow("empty size") << "10 10 0 900" << false;
}

void TestPopoverPlacement::savedFrameIsRestoredOnlyWhereReachable()
{
    QFETCH(QString, saved);
    QFETCH(bool, restored);
    const QList<QRect> screens {QRect(0, 30, 1920, 1050), QRect(1920, 0, 1920, 1080)};
    const auto frame = DetachedWindow::parseFrame(saved);
    // Text that does not parse and a frame out of reach both count as not restored. has_value()
    // must come first, since *frame may be read only when there is a value.
    QCOMPARE(frame.has_value() && DetachedWindow::frameIsReachable(*frame, screens), restored);
    // The round trip is checked for unreachable frames too, because parsing does not depend on the
    // screens.
    if (frame)
        QCOMPARE(DetachedWindow::parseFrame(DetachedWindow::formatFrame(*frame)), frame);
}

// A guiless main is enough, as rectangle arithmetic needs no GUI application.
QTEST_GUILESS_MAIN(TestPopoverPlacement)
#include "TestPopoverPlacement.moc"
