#pragma once
// A diamond whose corners touch the middle of each side of its rectangle: the beveled-corner glyph.

#include <QPainterPath>
#include <QRectF>

struct DiamondToggleShape
{
    static QPainterPath path(const QRectF& rect);
};
