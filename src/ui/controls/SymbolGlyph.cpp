/*
 * Draws an icon by building it from path segments on a small grid, which paintSymbolGlyph() then
 * scales into the target area. Each builder returns the path to be stroked; those with solid parts
 * also add them to the `fill` path they are given, which otherwise stays empty. The outline is
 * stroked first and the fill painted over it, so solid parts cover the lines. In the builders y
 * grows downwards, and arc angles count counterclockwise from three o'clock.
 */
#include "SymbolGlyph.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace {

// Drawn on a 16 x 16 grid, then scaled into the centred square of the area.
QPainterPath starBubble(QPainterPath& fill)
{
    QPainterPath outline;
    outline.addRoundedRect(QRectF(1.5, 1.5, 13, 10), 3, 3);
    // The tail starts and ends on the bubble's lower edge, at y = 1.5 + 10 = 11.5.
    outline.moveTo(4.5, 11.5);
    outline.lineTo(3.5, 14.5);
    outline.lineTo(7.5, 11.5);
    QPolygonF star;
    // Ten corners 36 degrees apart, outer and inner by turns, starting straight up: i = 0 lies at
    // (8, 6.7 - 3.6) = (8, 3.1).
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 ? 1.5 : 3.6;
        const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        star << QPointF(8 + radius * std::cos(angle), 6.7 + radius * std::sin(angle));
    }
    fill.addPolygon(star);
    fill.closeSubpath();
    return outline;
}

QPainterPath bag()
{
    QPainterPath path;
    path.moveTo(3, 5.5);
    path.lineTo(13, 5.5);
    path.lineTo(13.5, 14.5);
    path.lineTo(2.5, 14.5);
    path.closeSubpath();
    path.moveTo(5.5, 7.5);
    path.lineTo(5.5, 4);
    // The arc starts at 180 degrees, which is (5.5, 4) where the line stopped, and the negative
    // sweep takes it clockwise over the top to (10.5, 4).
    path.arcTo(QRectF(5.5, 1.5, 5, 5), 180, -180);
    path.lineTo(10.5, 7.5);
    return path;
}

QPainterPath mapPin()
{
    QPainterPath path;
    path.moveTo(8, 11.5);
    path.cubicTo(5.5, 8.5, 4, 6.8, 4, 5.2);
    // Picks up at (4, 5.2), where the curve ended, and stops at (12, 5.2), so that the next curve
    // can mirror the first one back to the tip.
    path.arcTo(QRectF(4, 1.2, 8, 8), 180, -180);
    path.cubicTo(12, 6.8, 10.5, 8.5, 8, 11.5);
    path.addEllipse(QPointF(8, 5.2), 1.4, 1.4);
    // The spot begins at y = 11, so the tip at 11.5 lands inside it.
    path.addEllipse(QRectF(2, 11, 12, 3.8));
    return path;
}

QPainterPath clockArrow()
{
    QPainterPath path;
    // arcMoveTo() sets the start without drawing a line to it. From 150 degrees, about (2.8, 5),
    // the arc runs clockwise to 210 and leaves a gap of 60 degrees at the left; the corner of the
    // arrow head sits at its start.
    path.arcMoveTo(QRectF(2, 2, 12, 12), 150);
    path.arcTo(QRectF(2, 2, 12, 12), 150, -300);
    path.moveTo(1.6, 3.6);
    path.lineTo(2.8, 5.2);
    path.lineTo(4.7, 4.6);
    path.moveTo(8, 4.8);
    path.lineTo(8, 8);
    path.lineTo(10.3, 9.4);
    return path;
}

QPainterPath bellSlash()
{
    QPainterPath path;
    path.moveTo(3, 11.5);
    path.lineTo(4.3, 9.8);
    path.lineTo(4.3, 7);
    // The arc begins at (4.3, 6.3), so arcTo() first draws the rest of the bell's side from y = 7
    // up to there.
    path.arcTo(QRectF(4.3, 2.6, 7.4, 7.4), 180, -180);
    path.lineTo(11.7, 9.8);
    path.lineTo(13, 11.5);
    path.closeSubpath();
    path.moveTo(6.6, 13.3);
    path.lineTo(9.4, 13.3);
    path.moveTo(2, 2);
    path.lineTo(14, 14);
    return path;
}

QPainterPath arrowCounterclockwise(QPainterPath& fill)
{
    // Open at the upper left; the arc turns left over the top into the head.
    QPainterPath path;
    path.arcMoveTo(QRectF(2.5, 2.5, 11, 11), 160);
    // A positive sweep runs counterclockwise: 160 + 292 = 452, which is 92 degrees. The arc so
    // ends near (7.8, 2.5), inside the filled head, and its round cap stays hidden.
    path.arcTo(QRectF(2.5, 2.5, 11, 11), 160, 292);
    fill.moveTo(4.3, 3.1);
    fill.lineTo(8.6, 0.5);
    fill.lineTo(8.6, 5.1);
    fill.closeSubpath();
    return path;
}

QPainterPath slidersHorizontal(QPainterPath& fill)
{
    QPainterPath path;
    const double knobs[] {10.5, 5, 9};
    for (int i = 0; i < 3; ++i) {
        // The rails lie at y = 3.5, 8 and 12.5.
        const double y = 3.5 + i * 4.5;
        path.moveTo(1.5, y);
        path.lineTo(14.5, y);
        fill.addEllipse(QPointF(knobs[i], y), 2, 2);
    }
    return path;
}

// An arrow from `from` to `tip` with a right-angled head of arms `head` long.
void addDiagonalArrow(QPainterPath& path, QPointF from, QPointF tip, double head)
{
    path.moveTo(from);
    path.lineTo(tip);
    // The signs point from the tip back towards `from`. For (8, 8) to (2.5, 2.5) with a head of
    // 4.5 both are 1, and the arms end at (7, 2.5) and (2.5, 7).
    const double sx = tip.x() > from.x() ? -1 : 1;
    const double sy = tip.y() > from.y() ? -1 : 1;
    path.moveTo(tip.x() + sx * head, tip.y());
    path.lineTo(tip);
    path.lineTo(tip.x(), tip.y() + sy * head);
}

QPainterPath arrowsOutward()
{
    QPainterPath path;
    addDiagonalArrow(path, QPointF(8, 8), QPointF(2.5, 2.5), 4.5);
    addDiagonalArrow(path, QPointF(8, 8), QPointF(13.5, 13.5), 4.5);
    return path;
}

QPainterPath arrowsInward()
{
    QPainterPath path;
    // The tips stop at 7 and 9, which keeps the two heads apart around the centre.
    addDiagonalArrow(path, QPointF(2, 2), QPointF(7, 7), 4);
    addDiagonalArrow(path, QPointF(14, 14), QPointF(9, 9), 4);
    return path;
}

QPainterPath xmarkCircle()
{
    QPainterPath path;
    path.addEllipse(QRectF(1.5, 1.5, 13, 13));
    path.moveTo(5.7, 5.7);
    path.lineTo(10.3, 10.3);
    path.moveTo(10.3, 5.7);
    path.lineTo(5.7, 10.3);
    return path;
}

QPainterPath checkmarkCircle()
{
    QPainterPath path;
    path.addEllipse(QRectF(1.5, 1.5, 13, 13));
    path.moveTo(5, 8.3);
    path.lineTo(7.2, 10.4);
    path.lineTo(11, 5.8);
    return path;
}

QPainterPath docOnDoc()
{
    // The sheet behind shows only where the front one leaves it uncovered.
    QPainterPath path;
    path.moveTo(2, 10.5);
    path.lineTo(2, 3);
    path.quadTo(2, 1.5, 3.5, 1.5);
    path.lineTo(9.5, 1.5);
    path.addRoundedRect(QRectF(5, 4.5, 9, 10), 1.5, 1.5);
    return path;
}

QPainterPath rectangleSplit2x1()
{
    QPainterPath path;
    path.addRoundedRect(QRectF(1.5, 3, 13, 10), 2, 2);
    path.moveTo(8, 3);
    path.lineTo(8, 13);
    return path;
}

QPainterPath chevronDown()
{
    QPainterPath path;
    path.moveTo(3.5, 6);
    path.lineTo(8, 10.5);
    path.lineTo(12.5, 6);
    return path;
}

} // namespace

void paintSymbolGlyph(QPainter& painter, SymbolGlyph glyph, const QRectF& area, const QColor& color)
{
    const double side = std::min(area.width(), area.height());
    // An area without width or height draws nothing, and the scale below is always positive.
    if (side <= 0)
        return;
    QPainterPath fill;
    QPainterPath outline;
    switch (glyph) {
    case SymbolGlyph::starBubble:
        outline = starBubble(fill);
        break;
    case SymbolGlyph::bag:
        outline = bag();
        break;
    case SymbolGlyph::mapPin:
        outline = mapPin();
        break;
    case SymbolGlyph::clockArrow:
        outline = clockArrow();
        break;
    case SymbolGlyph::bellSlash:
        outline = bellSlash();
        break;
    case SymbolGlyph::arrowCounterclockwise:
        outline = arrowCounterclockwise(fill);
        break;
    case SymbolGlyph::slidersHorizontal:
        outline = slidersHorizontal(fill);
        break;
    case SymbolGlyph::arrowsOutward:
        outline = arrowsOutward();
        break;
    case SymbolGlyph::arrowsInward:
        outline = arrowsInward();
        break;
    case SymbolGlyph::xmarkCircle:
        outline = xmarkCircle();
        break;
    case SymbolGlyph::checkmarkCircle:
        outline = checkmarkCircle();
        break;
    case SymbolGlyph::docOnDoc:
        outline = docOnDoc();
        break;
    case SymbolGlyph::rectangleSplit2x1:
        outline = rectangleSplit2x1();
        break;
    case SymbolGlyph::chevronDown:
        outline = chevronDown();
        break;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Moved before scaling, so the offset is in the area's own units. An area of 40 x 20 gives a
    // side of 20, starts 10 in from the left and scales by 1.25.
    painter.translate(area.center().x() - side / 2, area.center().y() - side / 2);
    painter.scale(side / 16, side / 16);
    // The width is in grid units and scales with the glyph: 1.5 becomes 1.875 at a side of 20.
    painter.setPen(QPen(color, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // A brush left set by the caller would fill the outline's shapes.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
    // With the pen still set, the solid parts would grow by half its width all round.
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPath(fill);
    painter.restore();
}
