/*
 * Turns the rectangles of the tray icon and the screens into a tray edge, a zone test, a panel
 * frame and the outline of its callout. Nothing is kept between calls, so a caller hands the same
 * edge to the zone test, the placement and the callout for panel and arrow to agree.
 */
#include "DropZoneGeometry.h"

#include <algorithm>

DropZoneGeometry::Edge DropZoneGeometry::trayEdge(const QRect& trayIcon, const QList<QRect>& screens)
{
    if (!trayIcon.isValid())
        return Edge::top;
    const QPoint centre = trayIcon.center();
    for (const QRect& screen : screens) {
        if (screen.contains(centre))
            return centre.y() > screen.center().y() ? Edge::bottom : Edge::top;
    }
    return Edge::top;
}

int DropZoneGeometry::screenIndexAt(const QPoint& point, const QList<QRect>& screens, int primaryIndex)
{
    for (int index = 0; index < screens.size(); ++index) {
        if (screens[index].contains(point))
            return index;
    }
    // A primary index out of range, such as -1, falls through to the first screen.
    if (primaryIndex >= 0 && primaryIndex < screens.size())
        return primaryIndex;
    return screens.isEmpty() ? -1 : 0;
}

bool DropZoneGeometry::isWithinZone(const QPoint& pointer, const QRect& screen, Edge edge)
{
    if (edge == Edge::top)
        return pointer.y() <= screen.top() + proximity;
    // Measured from top plus height because QRect::bottom() is one less. On a screen from y 0 with
    // height 1080 the zone starts at 955.
    return pointer.y() >= screen.top() + screen.height() - proximity;
}

DropZoneGeometry::Placement DropZoneGeometry::panelPlacement(
    const QRect& trayIcon, Edge edge, const QRect& screen)
{
    QRect icon = trayIcon;
    if (!icon.isValid()) {
        // Trays without an icon geometry still sit at a screen edge, most often at its right end.
        constexpr int side = 24;
        icon = QRect(screen.left() + screen.width() - side,
            edge == Edge::top ? screen.top() : screen.top() + screen.height() - side, side, side);
    }
    const int midX = icon.x() + icon.width() / 2;
    int x = midX - panelSize.width() / 2;
    // std::clamp needs its lower bound not above the upper, so a screen narrower than the panel
    // skips it. On a 1920 wide screen an icon centred at 1902 gives x 1742, clamped to 1600, and
    // arrowX 302.
    if (screen.width() >= panelSize.width())
        x = std::clamp(x, screen.left(), screen.left() + screen.width() - panelSize.width());
    const int y
        = edge == Edge::top ? icon.y() + icon.height() + iconGap : icon.y() - iconGap - panelSize.height();
    return {QRect(QPoint(x, y), panelSize), midX - x, edge};
}

DropZoneGeometry::Callout DropZoneGeometry::callout(const QSize& size, int arrowX, Edge edge)
{
    const qreal w = size.width();
    const qreal h = size.height();
    // The tip never reaches the bubble's rounded corners.
    const qreal ax = std::clamp<qreal>(arrowX, 25, w - 25);
    if (edge == Edge::top) {
        // At 320 by 86 the bubble spans y 14 to 84, with the arrow's base at 13 and its tip at 1.
        const QRectF bubble(2, 14, w - 4, h - 16);
        return {bubble, {ax, 1}, {ax - 11, bubble.top() - 1}, {ax + 11, bubble.top() - 1}};
    }
    const QRectF bubble(2, 2, w - 4, h - 16);
    return {bubble, {ax, h - 1}, {ax - 11, bubble.bottom() + 1}, {ax + 11, bubble.bottom() + 1}};
}
