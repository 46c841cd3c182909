/*
 * Feeds tables of plain values to the geometry and rule functions and compares what comes back, so
 * no window, screen or running drag is involved. The geometry tests go from icon and screen
 * rectangles to the tray edge, the zone, the panel frame and the callout shape, with pixels worked
 * out by hand. The decision tests fill a DropZoneRules::Input and expect show, scheduleHide or
 * hideNow. Two more cover the watcher's part: turning a source's answer into drag state, and
 * splitting a text/uri-list body into URLs. The rows share no state, so they can run alone or in
 * any order.
 */
#include "DropZoneDragWatcher.h"
#include "DropZoneGeometry.h"
#include "DropZoneRules.h"

#include <QTest>

using Edge = DropZoneGeometry::Edge;
using Action = DropZoneRules::Action;

// QTest carries table values by meta type, so the enums and optionals used as columns are declared
// here for addColumn and QFETCH.
Q_DECLARE_METATYPE(Edge)
Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(std::optional<bool>)
Q_DECLARE_METATYPE(std::optional<QList<QUrl>>)
Q_DECLARE_METATYPE(std::optional<DropZoneDragWatcher::UriListAnswer::Kind>)

namespace {

// Covers x 0 to 1919 and y 0 to 1079. sideScreen begins at x 1920, so no point belongs to both
// rectangles.
const QRect fullHd(0, 0, 1920, 1080);
// A second screen to the right, a little lower, as docked laptops often have.
const QRect sideScreen(1920, 200, 1280, 1024);

// Nothing here creates the path, so the rows judge the URL and not a file on disk.
QUrl file(const QString& path)
{
    return QUrl::fromLocalFile(path);
}

} // namespace

// When the drop-zone panel comes up and where it goes: the pointer near the tray's edge, what the
// drag carries, the panel under the icon with its arrow.
class TestDropZoneRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test finds a table by name: the slot with the suffix _data runs first, then its partner
    // runs once for each row. Renaming one without the other leaves the test without its data.
    void trayEdge_data();
    void trayEdge();
    void zone_data();
    void zone();
    void placement_data();
    void placement();
    void calloutArrow_data();
    void calloutArrow();
    void decide_data();
    void decide();
    void answeredDrag_data();
    void answeredDrag();
    void uriList_data();
    void uriList();
};

// At y 204 the icon lies 4 px below the side screen's top at 200, and at y 1200 it is 24 px above
// that screen's end at 1224. Without a usable icon the answer falls back to top.
void TestDropZoneRules::trayEdge_data()
{
    QTest::addColumn<QRect>("icon");
    QTest::addColumn<Edge>("expected");
    QTest::newRow("icon in a top panel") << QRect(1800, 0, 24, 24) << Edge::top;
    QTest::newRow("icon in a bottom panel") << QRect(1800, 1050, 24, 24) << Edge::bottom;
    QTest::newRow("bottom panel of the side screen") << QRect(3000, 1200, 24, 24) << Edge::bottom;
    QTest::newRow("top panel of the side screen") << QRect(3000, 204, 24, 24) << Edge::top;
    QTest::newRow("no icon geometry assumes the top") << QRect() << Edge::top;
    QTest::newRow("icon off every screen assumes the top") << QRect(-500, 900, 24, 24) << Edge::top;
}

void TestDropZoneRules::trayEdge()
{
    QFETCH(QRect, icon);
    QFETCH(Edge, expected);
    QCOMPARE(DropZoneGeometry::trayEdge(icon, {fullHd, sideScreen}), expected);
}

// The zone reaches 125 px in from the edge, that row included. At the bottom the distance is taken
// from y plus height: 1080 - 955 = 125 is in and 1080 - 954 = 126 is out. QRect::bottom() is 1079,
// and measuring from it would let y 954 in.
void TestDropZoneRules::zone_data()
{
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<Edge>("edge");
    QTest::addColumn<bool>("within");
    QTest::newRow("top row") << QPoint(900, 0) << fullHd << Edge::top << true;
    QTest::newRow("125 below the top") << QPoint(900, 125) << fullHd << Edge::top << true;
    QTest::newRow("126 below the top") << QPoint(900, 126) << fullHd << Edge::top << false;
    QTest::newRow("middle of the screen") << QPoint(900, 540) << fullHd << Edge::top << false;
    QTest::newRow("bottom row with a bottom tray") << QPoint(900, 1079) << fullHd << Edge::bottom << true;
    QTest::newRow("125 above the bottom") << QPoint(900, 955) << fullHd << Edge::bottom << true;
    QTest::newRow("126 above the bottom") << QPoint(900, 954) << fullHd << Edge::bottom << false;
    QTest::newRow("near the top with a bottom tray") << QPoint(900, 10) << fullHd << Edge::bottom << false;
    // Distances on the side screen start from its own top at 200: y 320 is 120 px in, while y 330
    // is 130 px and out. From its end at 1224, y 1100 is 124 px away.
    QTest::newRow("side screen measured from its own top")
        << QPoint(2500, 320) << sideScreen << Edge::top << true;
    QTest::newRow("side screen, below its zone") << QPoint(2500, 330) << sideScreen << Edge::top << false;
    QTest::newRow("side screen, its own bottom") << QPoint(2500, 1100) << sideScreen << Edge::bottom << true;
}

void TestDropZoneRules::zone()
{
    QFETCH(QPoint, pointer);
    QFETCH(QRect, screen);
    QFETCH(Edge, edge);
    QFETCH(bool, within);
    QCOMPARE(DropZoneGeometry::isWithinZone(pointer, screen, edge), within);
}

// The panel is 320 by 86 and centred on the icon. In the first row the icon's centre is 1000 + 12
// = 1012, so the frame starts at 1012 - 160 = 852 and at y 24 + 2 = 26. arrowX is counted from the
// frame's left side: 1012 - 852 = 160.
void TestDropZoneRules::placement_data()
{
    QTest::addColumn<QRect>("icon");
    QTest::addColumn<Edge>("edge");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<int>("arrowX");
    QTest::newRow("centred under a top icon, 2 px below it")
        << QRect(1000, 0, 24, 24) << Edge::top << fullHd << QRect(852, 26, 320, 86) << 160;
    // Above a bottom icon the frame's y is the icon's top less the gap and the panel height: 1052
    // - 2 - 86 = 964.
    QTest::newRow("over a bottom icon, 2 px above it")
        << QRect(1000, 1052, 24, 28) << Edge::bottom << fullHd << QRect(852, 964, 320, 86) << 160;
    // Centring would put the frame at 1892 - 160 = 1732, but it may start no further right than
    // 1920 - 320 = 1600. The arrow still points at the icon's centre, 1892 - 1600 = 292.
    QTest::newRow("icon near the right end: kept on screen, arrow follows")
        << QRect(1880, 0, 24, 24) << Edge::top << fullHd << QRect(1600, 26, 320, 86) << 292;
    // The icon's centre is at 16, so the frame is held at 0 instead of -144 and the arrow moves to
    // 16.
    QTest::newRow("icon at the left end: kept on screen, arrow follows")
        << QRect(4, 0, 24, 24) << Edge::top << fullHd << QRect(0, 26, 320, 86) << 16;
    // The limits come from the given screen: its right end is 1920 + 1280 = 3200, so the frame
    // stops at 2880, and the icon's centre at 3190 gives an arrow at 310.
    QTest::newRow("icon on the side screen stays on it")
        << QRect(3180, 200, 20, 20) << Edge::top << sideScreen << QRect(2880, 222, 320, 86) << 310;
    // The numbers are those of a 24 px icon in the screen's corner: its centre 1908 less 1600
    // gives 308, and the frame's y is 26 at the top or 1080 - 24 - 2 - 86 = 968 at the bottom.
    QTest::newRow("no icon geometry: the right end of the top edge")
        << QRect() << Edge::top << fullHd << QRect(1600, 26, 320, 86) << 308;
    QTest::newRow("no icon geometry: the right end of the bottom edge")
        << QRect() << Edge::bottom << fullHd << QRect(1600, 968, 320, 86) << 308;
}

void TestDropZoneRules::placement()
{
    QFETCH(QRect, icon);
    QFETCH(Edge, edge);
    QFETCH(QRect, screen);
    QFETCH(QRect, frame);
    QFETCH(int, arrowX);
    const auto placement = DropZoneGeometry::panelPlacement(icon, edge, screen);
    QCOMPARE(placement.frame, frame);
    QCOMPARE(placement.arrowX, arrowX);
    QCOMPARE(placement.edge, edge);
}

// In the 320 by 86 panel the bubble keeps 2 px free at the sides and at the edge away from the
// tray, and 14 px on the arrow's side. The arrow's base sits 1 px outside the bubble and the tip
// 12 px beyond the base: 13 and 1 at the top, 73 and 85 at the bottom.
void TestDropZoneRules::calloutArrow_data()
{
    QTest::addColumn<int>("arrowX");
    QTest::addColumn<Edge>("edge");
    QTest::addColumn<QRectF>("bubble");
    QTest::addColumn<QPointF>("tip");
    QTest::addColumn<qreal>("baseY");
    QTest::newRow("top: arrow up from the bubble")
        << 160 << Edge::top << QRectF(2, 14, 316, 70) << QPointF(160, 1) << qreal(13);
    QTest::newRow("bottom: arrow down from the bubble")
        << 160 << Edge::bottom << QRectF(2, 2, 316, 70) << QPointF(160, 85) << qreal(73);
    // The tip stays 23 px inside the bubble's sides, which run from 2 to 318: 310 becomes 318 - 23
    // = 295, and 3 becomes 2 + 23 = 25. The base reaches 11 px either way, which leaves 12 px for
    // the corner.
    QTest::newRow("tip kept off the right corner")
        << 310 << Edge::top << QRectF(2, 14, 316, 70) << QPointF(295, 1) << qreal(13);
    QTest::newRow("tip kept off the left corner")
        << 3 << Edge::top << QRectF(2, 14, 316, 70) << QPointF(25, 1) << qreal(13);
}

void TestDropZoneRules::calloutArrow()
{
    QFETCH(int, arrowX);
    QFETCH(Edge, edge);
    QFETCH(QRectF, bubble);
    QFETCH(QPointF, tip);
    QFETCH(qreal, baseY);
    // panelPlacement can hand out an arrowX close to a corner, such as 16 or 310; it is callout
    // that pulls the tip in.
    const auto callout = DropZoneGeometry::callout(DropZoneGeometry::panelSize, arrowX, edge);
    QCOMPARE(callout.bubble, bubble);
    QCOMPARE(callout.arrowTip, tip);
    QCOMPARE(callout.arrowBaseLeft, QPointF(tip.x() - 11, baseY));
    QCOMPARE(callout.arrowBaseRight, QPointF(tip.x() + 11, baseY));
}

void TestDropZoneRules::decide_data()
{
    QTest::addColumn<bool>("popoverShown");
    QTest::addColumn<bool>("detached");
    QTest::addColumn<bool>("active");
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<std::optional<bool>>("offersUriList");
    QTest::addColumn<std::optional<QList<QUrl>>>("urls");
    QTest::addColumn<Edge>("edge");
    QTest::addColumn<Action>("expected");

    const QList<QUrl> png {file("/home/u/Pictures/a.png")};
    // An unset optional means that nothing is known, which differs from false and from an empty
    // list: those two are answers and rule the drag out.
    const std::optional<bool> unknown;
    const std::optional<QList<QUrl>> unread;
    const QPoint nearTop(900, 60);
    const QPoint middle(900, 540);

    QTest::newRow("a PNG near the top shows")
        << false << false << true << nearTop << unknown << std::optional(png) << Edge::top << Action::show;
    QTest::newRow("a PNG in the middle hides after a while")
        << false << false << true << middle << unknown << std::optional(png) << Edge::top
        << Action::scheduleHide;
    QTest::newRow("upper-case JPG shows")
        << false << false << true << nearTop << unknown << std::optional(QList<QUrl> {file("/tmp/IMG_1.JPG")})
        << Edge::top << Action::show;
    // The image comes second, so a check of the first URL alone would fail this row.
    QTest::newRow("one image among other files shows")
        << false << false << true << nearTop << unknown
        << std::optional(QList<QUrl> {file("/tmp/notes.txt"), file("/tmp/scan.heic")}) << Edge::top
        << Action::show;
    QTest::newRow("a folder alone does not show")
        << false << false << true << nearTop << unknown
        << std::optional(QList<QUrl> {file("/home/u/Pictures")}) << Edge::top << Action::scheduleHide;
    QTest::newRow("other extensions do not show")
        << false << false << true << nearTop << unknown
        << std::optional(QList<QUrl> {file("/tmp/a.pdf"), file("/tmp/b.webp")}) << Edge::top
        << Action::scheduleHide;
    // The extension matches, but the URL is not a local file and does not count.
    QTest::newRow("a web address ending in .png does not show")
        << false << false << true << nearTop << unknown
        << std::optional(QList<QUrl> {QUrl("https://example.org/a.png")}) << Edge::top
        << Action::scheduleHide;
    // A list that was read outranks the offered type: text/uri-list is on offer, yet the empty
    // list settles it.
    QTest::newRow("an empty list does not show")
        << false << false << true << nearTop << std::optional(true) << std::optional(QList<QUrl>())
        << Edge::top << Action::scheduleHide;
    QTest::newRow("types without text/uri-list do not show")
        << false << false << true << nearTop << std::optional(false) << unread << Edge::top
        << Action::scheduleHide;
    QTest::newRow("text/uri-list with unread URLs shows")
        << false << false << true << nearTop << std::optional(true) << unread << Edge::top << Action::show;
    QTest::newRow("nothing readable: the drag itself counts")
        << false << false << true << nearTop << unknown << unread << Edge::top << Action::show;
    QTest::newRow("no drag running (a window or text drag) does not show")
        << false << false << false << nearTop << unknown << std::optional(png) << Edge::top
        << Action::scheduleHide;
    // This is the drag that shows in the first row. An open popover or detached mode outweighs it,
    // and the panel goes without the delay of scheduleHide.
    QTest::newRow("popover shown hides at once")
        << true << false << true << nearTop << unknown << std::optional(png) << Edge::top << Action::hideNow;
    QTest::newRow("detached-window mode hides at once")
        << false << true << true << nearTop << unknown << std::optional(png) << Edge::top << Action::hideNow;
    QTest::newRow("bottom tray: near the bottom shows")
        << false << false << true << QPoint(900, 1000) << unknown << std::optional(png) << Edge::bottom
        << Action::show;
    QTest::newRow("bottom tray: near the top does not show")
        << false << false << true << nearTop << unknown << std::optional(png) << Edge::bottom
        << Action::scheduleHide;
    // On the side screen y 250 is 50 px below the top and in the zone; y 400 in the next row is
    // 200 px below and out.
    QTest::newRow("near the top of the side screen shows")
        << false << false << true << QPoint(2500, 250) << unknown << std::optional(png) << Edge::top
        << Action::show;
    QTest::newRow("side screen at the height of the main screen's zone does not show")
        << false << false << true << QPoint(2500, 400) << unknown << std::optional(png) << Edge::top
        << Action::scheduleHide;
    // No screen holds x -40, so the screen at index primaryScreen is used, and there y 30 is
    // inside the 125 px.
    QTest::newRow("off every screen: judged on the primary screen")
        << false << false << true << QPoint(-40, 30) << unknown << std::optional(png) << Edge::top
        << Action::show;
}

void TestDropZoneRules::decide()
{
    QFETCH(bool, popoverShown);
    QFETCH(bool, detached);
    QFETCH(bool, active);
    QFETCH(QPoint, pointer);
    QFETCH(std::optional<bool>, offersUriList);
    QFETCH(std::optional<QList<QUrl>>, urls);
    QFETCH(Edge, edge);
    QFETCH(Action, expected);

    DropZoneRules::Input input;
    input.popoverShown = popoverShown;
    input.detachedWindowMode = detached;
    input.drag.active = active;
    input.drag.pointer = pointer;
    input.drag.offersUriList = offersUriList;
    input.drag.urls = urls;
    input.screens = {fullHd, sideScreen};
    // An index into screens, so the two must be kept in step: 0 is fullHd here.
    input.primaryScreen = 0;
    input.edge = edge;
    QCOMPARE(DropZoneRules::decide(input), expected);
}

// While awaitingUrls is set the panel holds back, although the same drag with nothing readable and
// no answer pending would show. A refusal or a list without image files ends in hiding. A list in
// pieces leaves the judgement to the offered types, which are unset here, and so the panel shows.
void TestDropZoneRules::answeredDrag_data()
{
    using Kind = DropZoneDragWatcher::UriListAnswer::Kind;
    QTest::addColumn<std::optional<Kind>>("answer");
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<Action>("expected");
    QTest::newRow("no answer yet: the panel waits")
        << std::optional<Kind>() << QByteArray() << Action::scheduleHide;
    QTest::newRow("refused: no files")
        << std::optional(Kind::refused) << QByteArray() << Action::scheduleHide;
    QTest::newRow("an empty list: no files")
        << std::optional(Kind::list) << QByteArray() << Action::scheduleHide;
    QTest::newRow("a web address only")
        << std::optional(Kind::list) << QByteArray("https://example.org/a.png\r\n") << Action::scheduleHide;
    QTest::newRow("a PNG file") << std::optional(Kind::list) << QByteArray("file:///home/u/a.png\r\n")
                                << Action::show;
    QTest::newRow("a list in pieces: the drag's types decide")
        << std::optional(Kind::inPieces) << QByteArray() << Action::show;
}

void TestDropZoneRules::answeredDrag()
{
    using Answer = DropZoneDragWatcher::UriListAnswer;
    QFETCH(std::optional<Answer::Kind>, answer);
    QFETCH(QByteArray, list);
    QFETCH(Action, expected);
    // A drag near the top whose source lists no types the watcher can read, asked for its URLs.
    DropZoneRules::Input input;
    input.drag.active = true;
    input.drag.pointer = QPoint(900, 60);
    input.drag.awaitingUrls = true;
    // edge and primaryScreen keep the defaults of Input. The rows that expect show need the
    // default edge to be top, since y 60 is far from the bottom.
    input.screens = {fullHd};
    // An unset answer leaves the drag waiting, which is the first row. Otherwise the state that
    // answered returns replaces the waiting one.
    if (answer)
        input.drag = DropZoneDragWatcher::answered(input.drag, Answer {*answer, list});
    QCOMPARE(DropZoneRules::decide(input), expected);
}

// Lines may end in CRLF or a bare LF, and the last one may have no ending at all. A percent escape
// stands for its character, so b%20c.jpg equals the URL built from a path with a space.
void TestDropZoneRules::uriList_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QList<QUrl>>("urls");
    QTest::newRow("CRLF lines, as the format has them")
        << QByteArray("file:///tmp/a.png\r\nfile:///tmp/b%20c.jpg\r\n")
        << QList<QUrl> {file("/tmp/a.png"), file("/tmp/b c.jpg")};
    QTest::newRow("comments and blank lines skipped")
        << QByteArray("# from a file manager\r\n\r\nfile:///tmp/a.png\n") << QList<QUrl> {file("/tmp/a.png")};
    QTest::newRow("no trailing line break")
        << QByteArray("file:///tmp/a.png") << QList<QUrl> {file("/tmp/a.png")};
    QTest::newRow("empty") << QByteArray() << QList<QUrl>();
}

void TestDropZoneRules::uriList()
{
    QFETCH(QByteArray, body);
    QFETCH(QList<QUrl>, urls);
    QCOMPARE(DropZoneDragWatcher::parseUriList(body), urls);
}

// The tests open no window, so a QCoreApplication is enough and no display is needed.
QTEST_GUILESS_MAIN(TestDropZoneRules)
#include "TestDropZoneRules.moc"
