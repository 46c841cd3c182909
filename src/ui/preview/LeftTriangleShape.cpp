/*
 * Builds the triangle from three corners of the rectangle, leaving out the top-right one.
 */
#include "LeftTriangleShape.h"

#include <QPolygonF>

QPainterPath LeftTriangleShape::path(const QRectF& rect)
{
    QPainterPath path;
    path.addPolygon(QPolygonF {rect.topLeft(), rect.bottomRight(), rect.bottomLeft()});
    path.closeSubpath();
    return path;
}
