#pragma once
// Where the drop-zone panel goes and when the pointer is close enough to the tray's panel edge to
// show it. Pure functions of rectangles, so every layout can be checked without a display.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QSize>

class DropZoneGeometry
{
public:
    // The screen edge that holds the tray. The panel hangs from it, its arrow pointing at the icon.
    enum class Edge { top, bottom };

    static constexpr QSize panelSize {320, 86};
    // The zone along the tray's edge in which a drag of images brings the panel up.
    static constexpr int proximity = 125;
    // The gap between the tray icon and the arrow's tip.
    static constexpr int iconGap = 2;

    // The tray's edge: bottom when the icon's centre lies in the lower half of its screen. Without
    // an icon geometry the usual top panel is assumed.
    static Edge trayEdge(const QRect& trayIcon, const QList<QRect>& screens);
    // The screen of a global point: the first that contains it, else the primary one; -1 without
    // any screen.
    static int screenIndexAt(const QPoint& point, const QList<QRect>& screens, int primaryIndex);
    // Whether the pointer lies within `proximity` pixels of that edge of its screen.
    static bool isWithinZone(const QPoint& pointer, const QRect& screen, Edge edge);

    struct Placement
    {
        QRect frame; // global, device-independent pixels
        int arrowX = 0; // the arrow's tip, in the panel's coordinates (the drawing keeps it off the corners)
        Edge edge = Edge::top; // the arrow points up at a top tray, down at a bottom one
    };
    // Centred under (or over) the icon and kept within the screen horizontally; the arrow follows
    // the icon. Without an icon geometry the panel hangs from the end of the tray's edge.
    static Placement panelPlacement(const QRect& trayIcon, Edge edge, const QRect& screen);

    // The callout's parts in the panel's coordinates.
    struct Callout
    {
        QRectF bubble;
        QPointF arrowTip;
        QPointF arrowBaseLeft;
        QPointF arrowBaseRight;
    };
    static Callout callout(const QSize& size, int arrowX, Edge edge);
};
