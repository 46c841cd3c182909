#include "BeveledToggleIcon.h"

#include "DiamondToggleShape.h"

#include <QPainter>

#include <cmath>

namespace {
constexpr double lineWidth = 1.4;
constexpr double strokeOpacity = 0.9;
} // namespace

void BeveledToggleIcon::paint(QPainter& painter, const QRectF& area, ColorScheme scheme)
{
    // A mitred right-angled tip reaches half the line width times the square root of two past the
    // path; pulling the diamond in by that much keeps its tips inside the icon instead of clipped.
    const double tipReach = lineWidth / 2 * std::sqrt(2.0);
    const QRectF square = ToggleGlyph::centredSquare(area).adjusted(tipReach, tipReach, -tipReach, -tipReach);
    QPen pen(ToggleGlyph::withOpacity(ToggleGlyph::labelColor(scheme), strokeOpacity), lineWidth);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.save();
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(DiamondToggleShape::path(square));
    painter.restore();
}
