#pragma once
// Where the before picture shows in a comparison: the part of a rectangle left of the split, the
// split being a fraction of its width (0 the left edge, 1 the right edge, clamped to that). A moving
// split is drawn where it is, never eased towards it.

#include <QPainterPath>
#include <QRectF>

struct LeadingCompareRevealShape
{
    double split = 0.5;

    // Starts at the rectangle's own origin.
    QPainterPath path(const QRectF& rect) const;
};
