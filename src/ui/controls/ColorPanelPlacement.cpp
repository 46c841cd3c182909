#include "ColorPanelPlacement.h"

#include <QRectF>

#include <algorithm>

namespace ColorPanelPlacement {

QPoint keptInside(const QRect& visible, const QSize& panel, const QPointF& wish, double margin)
{
    const QRectF area(visible);
    // Held as reals first: a stored origin may be any number, and only a bounded one becomes an int.
    const double x = std::min(
        std::max(wish.x(), area.left() + margin), area.left() + area.width() - panel.width() - margin);
    // Bounded the other way round: a panel taller than the screen keeps its top, by which it is
    // moved, on the screen.
    const double y = std::max(
        std::min(wish.y(), area.top() + area.height() - panel.height() - margin), area.top() + margin);
    return QPointF(x, y).toPoint();
}

QPoint defaultOrigin(const QRect& visible, const QRect& hostFrame, const QSize& panel)
{
    const QPointF wish(hostFrame.x() + hostFrame.width() - panel.width(), hostFrame.y() + 20.0);
    return keptInside(visible, panel, wish, 20);
}

std::optional<QPoint> restoredOrigin(const QPointF& stored, const QSize& panel, const QList<QRect>& screens,
    const std::optional<QRect>& hostScreen, const std::optional<QRect>& mainScreen)
{
    std::optional<QRect> screen;
    for (const QRect& visible : screens) {
        if (QRectF(visible).contains(stored)) {
            screen = visible;
            break;
        }
    }
    if (!screen)
        screen = hostScreen ? hostScreen : mainScreen;
    if (!screen)
        return std::nullopt;
    return keptInside(*screen, panel, stored, 16);
}

} // namespace ColorPanelPlacement
