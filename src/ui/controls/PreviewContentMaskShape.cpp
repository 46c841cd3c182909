/*
 * Builds the closed outline that clips the photo, starting from the shorter side so that a
 * percentage gives the same corner length along both edges.
 */
#include "PreviewContentMaskShape.h"

#include <algorithm>

namespace {

// A share of the shorter side, neither negative nor past its half.
double cornerLength(double shorterSide, double percent)
{
    // With a shorter side of 200, 10 percent gives 20, while 70 percent gives 140 and is cut to
    // 100, where opposite corners meet.
    return std::min(std::max(shorterSide * percent / 100, 0.0), shorterSide * 0.5);
}

} // namespace

QPainterPath PreviewContentMaskShape::path(const QRectF& r) const
{
    const double shorter = std::min(r.width(), r.height());
    QPainterPath outline;
    if (beveledCornersEnabled) {
        const double d = cornerLength(shorter, bevelDepthPercent);
        // A depth of practically zero falls through to the plain rectangle, even when rounded
        // corners are also on.
        if (d > 0.0001) {
            outline.moveTo(r.left() + d, r.top());
            outline.lineTo(r.right() - d, r.top());
            outline.lineTo(r.right(), r.top() + d);
            outline.lineTo(r.right(), r.bottom() - d);
            outline.lineTo(r.right() - d, r.bottom());
            outline.lineTo(r.left() + d, r.bottom());
            outline.lineTo(r.left(), r.bottom() - d);
            outline.lineTo(r.left(), r.top() + d);
            outline.closeSubpath();
            return outline;
        }
    } else if (roundedCornersEnabled) {
        const double radius = cornerLength(shorter, cornerRadiusPercent);
        outline.addRoundedRect(r, radius, radius);
        return outline;
    }
    outline.addRect(r);
    return outline;
}
