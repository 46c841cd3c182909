#pragma once
// Where the panel's popover window goes: hanging from the tray icon into the screen's free area,
// hugging the right edge, and growing upward when the tray's panel sits at the bottom. Pure
// geometry in device-independent pixels, so every rule can be checked without a desktop.

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

class PopoverPlacement
{
public:
    // The screen edge the tray's panel lies on.
    enum class PanelEdge { top, bottom };

    // What the popover hangs from, best first: the icon's geometry where the tray reports one,
    // else the pointer where the icon was clicked; with neither, the end of the panel edge.
    struct Anchor
    {
        std::optional<QRect> trayIconGeometry;
        std::optional<QPoint> clickPoint;
    };

    static constexpr int panelWidth = 620;
    static constexpr int minimumHeight = 560;
    // Between the popover's left edge and the icon's centre, at least.
    static constexpr int alignmentOffset = 24;

    // The anchor as a rectangle on the screen whose free area is `available`.
    static QRect anchorRect(const Anchor& anchor, const QRect& available, PanelEdge edge);

    // Which edge the panel is on: the half of the screen the icon lies in, else the side where the
    // free area leaves the larger strip of the screen (top when there is none).
    static PanelEdge panelEdge(
        const std::optional<QRect>& anchorRect, const QRect& screenGeometry, const QRect& available);

    // The tallest popover that fits between the icon and the far end of the free area, 14 short of
    // it and never below 260; without an icon the free height less 44; 856 without any screen.
    static double maxHeightForStatusItem(
        const std::optional<QRect>& anchorRect, const std::optional<QRect>& available, PanelEdge edge);
    // 0.9 of the free height; 810 without a screen.
    static double ninetyPercentVisibleHeight(const std::optional<QRect>& available);
    // The height shown for a requested one: bounded by both limits above, never below 560.
    static double boundedHeight(double requested, double maxForStatusItem, double ninetyPercent);

    // The popover's left edge: at the free area's right edge, but its left edge no further right
    // than 24 left of the icon's centre `anchorCentreX`, and inside the free area.
    static int alignedX(int anchorCentreX, int width, const QRect& available);

    // The popover window's rectangle: under the anchor on a top panel, above it on a bottom one,
    // kept inside the free area as far as its size allows.
    static QRect popoverRect(
        const QRect& anchorRect, const QSize& size, const QRect& available, PanelEdge edge);
};
