#include "OuterStraightToggleIcon.h"

#include <QPainter>

namespace {
constexpr double outerLineWidth = 1.35;
constexpr double innerLineWidth = 1.15;
constexpr double innerInset = 3;
constexpr double innerCornerRadius = 3.2;
constexpr double strokeOpacity = 0.9;
} // namespace

void OuterStraightToggleIcon::paint(QPainter& painter, const QRectF& area, ColorScheme scheme)
{
    const QRectF square = ToggleGlyph::centredSquare(area);
    const QColor color = ToggleGlyph::withOpacity(ToggleGlyph::labelColor(scheme), strokeOpacity);
    painter.save();
    painter.setBrush(Qt::NoBrush);
    // The outer frame is stroked inside the square, so the widget's edge does not cut half of it off.
    const double half = outerLineWidth / 2;
    painter.setPen(QPen(color, outerLineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawRect(square.adjusted(half, half, -half, -half));
    painter.setPen(QPen(color, innerLineWidth));
    painter.drawRoundedRect(square.adjusted(innerInset, innerInset, -innerInset, -innerInset),
        innerCornerRadius, innerCornerRadius);
    painter.restore();
}
