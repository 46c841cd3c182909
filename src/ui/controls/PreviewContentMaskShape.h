#pragma once
// The outline of the photo area inside the frame: beveled corners (they win when both are on),
// rounded corners, or the plain rectangle. Depth and radius are percentages of the shorter side and
// never more than half of it.

#include <QPainterPath>
#include <QRectF>

struct PreviewContentMaskShape
{
    bool roundedCornersEnabled = false;
    double cornerRadiusPercent = 0;
    bool beveledCornersEnabled = false;
    double bevelDepthPercent = 0;

    QPainterPath path(const QRectF& rect) const;

    friend bool operator==(const PreviewContentMaskShape&, const PreviewContentMaskShape&) = default;
};
