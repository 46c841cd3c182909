/*
 * Traces the triangle from its bottom tip through both top corners and back.
 */
#include "DropdownArrowDown.h"

QPainterPath DropdownArrowDown::path(const QRectF& rect)
{
    QPainterPath path;
    path.moveTo(rect.center().x(), rect.bottom());
    path.lineTo(rect.topLeft());
    path.lineTo(rect.topRight());
    path.closeSubpath();
    return path;
}
