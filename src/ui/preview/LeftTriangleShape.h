#pragma once
// The lower-left half of a rectangle, below its diagonal from the top-left to the bottom-right
// corner: the first frame's share of a two-frame swatch.

#include <QPainterPath>
#include <QRectF>

struct LeftTriangleShape
{
    static QPainterPath path(const QRectF& rect);
};
