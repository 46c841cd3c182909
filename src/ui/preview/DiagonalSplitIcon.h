#pragma once
// The swatch of a look with two frames: the second frame's colour over the whole area, the first
// frame's colour in the lower-left triangle, the pair clipped to the look's corner shape and
// outlined with it.

#include "ColorScheme.h"

#include <QColor>
#include <QRectF>

class QPainter;

struct DiagonalSplitIcon
{
    QColor colorLeft;
    QColor colorRight;
    double cornerRadius = 4;
    bool beveledCorners = false;
    double bevelCut = 10;

    void paint(QPainter& painter, const QRectF& area, ColorScheme scheme) const;
};
