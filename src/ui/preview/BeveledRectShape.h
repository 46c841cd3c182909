#pragma once
// An octagon: a rectangle whose four corners are cut off at 45 degrees, the outline of a look with
// beveled corners. It serves as a fill, a clip and an outline alike.

#include <QPainterPath>
#include <QRectF>

struct BeveledRectShape
{
    // How far each cut runs along the edges, at most half the rectangle's shorter side.
    double bevelCut = 10;

    QPainterPath path(const QRectF& rect) const;
};
