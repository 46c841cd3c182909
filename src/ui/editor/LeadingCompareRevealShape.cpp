/*
 * Covers the left part of a rectangle: split 0.25 of a width of 400 gives 100.
 */
#include "LeadingCompareRevealShape.h"

#include <algorithm>

QPainterPath LeadingCompareRevealShape::path(const QRectF& rect) const
{
    QPainterPath shape;
    shape.addRect(QRectF(rect.topLeft(), QSizeF(rect.width() * std::clamp(split, 0.0, 1.0), rect.height())));
    return shape;
}
