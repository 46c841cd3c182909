#pragma once
// A triangle with its base on the top side of its rectangle and its tip in the middle of the bottom
// side: the arrow under an open dropdown that points at the button it belongs to.

#include <QPainterPath>
#include <QRectF>

struct DropdownArrowDown
{
    static QPainterPath path(const QRectF& rect);
};
