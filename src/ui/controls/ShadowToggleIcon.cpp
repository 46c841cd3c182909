/*
 * Paints a rounded box over its offset shadow in the colours of the given scheme. Both rectangles
 * come from one helper, so boxRect and shadowRect return exactly what paint draws.
 */
#include "ShadowToggleIcon.h"

#include "SchemeColor.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr QSizeF boxSize(10.4, 9.6);
constexpr double cornerRadius = 2.4;
// The shadow ends up 3.2 right of and below the box: 2.2 one way plus 1 the other.
constexpr QPointF shadowOffset(2.2, 2.2);
constexpr QPointF boxOffset(-1, -1);
constexpr double boxLineWidth = 1.1;

QRectF centredBox(const QRectF& area, QPointF offset)
{
    // With the square's centre at (7.5, 7.5), the box offset moves the centre to (6.5, 6.5), so
    // the box spans 1.3 to 11.7 across and 1.7 to 11.3 down.
    QRectF box(QPointF(), boxSize);
    box.moveCenter(ToggleGlyph::centredSquare(area).center() + offset);
    return box;
}

QColor shadowColor(ColorScheme scheme)
{
    return SchemeColor {QColor::fromRgbF(0, 0, 0, 0.46f), QColor::fromRgbF(1, 1, 1, 0.22f)}.in(scheme);
}

QColor boxFill(ColorScheme scheme)
{
    return SchemeColor {QColor::fromRgbF(0.995f, 0.997f, 1.0f, 0.99f), QColor::fromRgbF(1, 1, 1, 0.12f)}.in(
        scheme);
}

QColor boxStroke(ColorScheme scheme)
{
    return scheme == ColorScheme::dark ? QColor::fromRgbF(1, 1, 1, 0.88f)
                                       : ToggleGlyph::withOpacity(ToggleGlyph::labelColor(scheme), 0.84);
}
} // namespace

QRectF ShadowToggleIcon::boxRect(const QRectF& area)
{
    return centredBox(area, boxOffset);
}

QRectF ShadowToggleIcon::shadowRect(const QRectF& area)
{
    return centredBox(area, shadowOffset);
}

void ShadowToggleIcon::paint(QPainter& painter, const QRectF& area, ColorScheme scheme)
{
    painter.save();
    // The shadow has no outline and goes first, so that the box lies over it.
    painter.setPen(Qt::NoPen);
    painter.setBrush(shadowColor(scheme));
    painter.drawRoundedRect(shadowRect(area), cornerRadius, cornerRadius);
    painter.setBrush(boxFill(scheme));
    painter.setPen(QPen(boxStroke(scheme), boxLineWidth));
    painter.drawRoundedRect(boxRect(area), cornerRadius, cornerRadius);
    painter.restore();
}
