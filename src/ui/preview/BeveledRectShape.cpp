/*
 * Traces the octagon clockwise from the top edge as one closed path, limiting the cut to what the
 * rectangle can hold.
 */
#include "BeveledRectShape.h"

#include <QPolygonF>

#include <algorithm>

QPainterPath BeveledRectShape::path(const QRectF& rect) const
{
    // In a rectangle of 20 x 12 the cut stops at 6, where the two short sides shrink to points; a
    // larger one would make the outline cross itself.
    const double c = std::clamp(bevelCut, 0.0, 0.5 * std::min(rect.width(), rect.height()));
    const QPolygonF octagon {
        QPointF(rect.left() + c, rect.top()),
        QPointF(rect.right() - c, rect.top()),
        QPointF(rect.right(), rect.top() + c),
        QPointF(rect.right(), rect.bottom() - c),
        QPointF(rect.right() - c, rect.bottom()),
        QPointF(rect.left() + c, rect.bottom()),
        QPointF(rect.left(), rect.bottom() - c),
        QPointF(rect.left(), rect.top() + c),
    };
    QPainterPath path;
    path.addPolygon(octagon);
    path.closeSubpath();
    return path;
}
