#include "PopoverPlacement.h"

#include <algorithm>

QRect PopoverPlacement::anchorRect(const Anchor& anchor, const QRect& available, PanelEdge edge)
{
    if (anchor.trayIconGeometry && anchor.trayIconGeometry->isValid())
        return *anchor.trayIconGeometry;
    if (anchor.clickPoint)
        return QRect(*anchor.clickPoint, QSize(1, 1));
    // Trays sit at the right end of their panel on most desktops.
    const int y = edge == PanelEdge::top ? available.top() - 1 : available.bottom() + 1;
    return QRect(QPoint(available.right(), y), QSize(1, 1));
}

PopoverPlacement::PanelEdge PopoverPlacement::panelEdge(
    const std::optional<QRect>& anchorRect, const QRect& screenGeometry, const QRect& available)
{
    if (anchorRect && anchorRect->isValid() && screenGeometry.isValid())
        return anchorRect->center().y() > screenGeometry.center().y() ? PanelEdge::bottom : PanelEdge::top;
    const int topStrip = available.top() - screenGeometry.top();
    const int bottomStrip = screenGeometry.bottom() - available.bottom();
    return bottomStrip > topStrip ? PanelEdge::bottom : PanelEdge::top;
}

double PopoverPlacement::maxHeightForStatusItem(
    const std::optional<QRect>& anchorRect, const std::optional<QRect>& available, PanelEdge edge)
{
    if (!available)
        return 856;
    if (anchorRect && anchorRect->isValid()) {
        const int room = edge == PanelEdge::top ? available->bottom() + 1 - (anchorRect->bottom() + 1)
                                                : anchorRect->top() - available->top();
        return std::max(260.0, double(room) - 14);
    }
    return std::max(260.0, double(available->height()) - 44);
}

double PopoverPlacement::ninetyPercentVisibleHeight(const std::optional<QRect>& available)
{
    return available ? 0.9 * available->height() : 810;
}

double PopoverPlacement::boundedHeight(double requested, double maxForStatusItem, double ninetyPercent)
{
    return std::max(double(minimumHeight), std::min({requested, maxForStatusItem, ninetyPercent}));
}

int PopoverPlacement::alignedX(int anchorCentreX, int width, const QRect& available)
{
    const int right = available.x() + available.width();
    const int w = std::min(width, available.width());
    int x = std::max(right - w, anchorCentreX - w + alignmentOffset);
    x = std::min(anchorCentreX - alignmentOffset, x);
    x = std::max(x, available.x());
    x = std::min(right - w, x);
    return x;
}

QRect PopoverPlacement::popoverRect(
    const QRect& anchorRect, const QSize& size, const QRect& available, PanelEdge edge)
{
    const int x = alignedX(anchorRect.center().x(), size.width(), available);
    const int availableBottom = available.y() + available.height();
    int y = 0;
    if (edge == PanelEdge::top) {
        // The icon may report a rectangle that reaches into the free area (a thick panel or an
        // icon drawn with margins): hang below whichever ends lower.
        y = std::max(anchorRect.y() + anchorRect.height(), available.y());
        y = std::min(y, availableBottom - size.height());
        y = std::max(y, available.y());
    } else {
        // Grows upward from the panel: the bottom edge stays on the icon's top, the top edge
        // stays on screen when the popover is taller than the room.
        const int bottom = std::min(anchorRect.y(), availableBottom);
        y = std::max(bottom - size.height(), available.y());
    }
    return QRect(QPoint(x, y), size);
}
