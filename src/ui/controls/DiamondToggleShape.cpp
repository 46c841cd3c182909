/*
 * Traces the closed outline clockwise from the middle of the top side, through the middle of each
 * other side.
 */
#include "DiamondToggleShape.h"

QPainterPath DiamondToggleShape::path(const QRectF& rect)
{
    QPainterPath path;
    path.moveTo(rect.center().x(), rect.top());
    path.lineTo(rect.right(), rect.center().y());
    path.lineTo(rect.center().x(), rect.bottom());
    path.lineTo(rect.left(), rect.center().y());
    path.closeSubpath();
    return path;
}
