/*
 * Builds each symbol as vector paths on a fixed 16-unit grid and paints it in a single colour at
 * whatever size the caller's area allows. The painting function asks shapeOf for the paths, which
 * hands the work to one small builder per symbol, then maps the grid onto the area, strokes the
 * lines and fills the solids. Holes, such as the keys of the keyboard, are subtracted from the
 * solid path rather than painted over, so whatever lies behind the glyph shows through them.
 * Nothing is cached or shared: the paths are built anew for each call.
 */
#include "ShortcutSheetGlyph.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

#include <array>
#include <cmath>
#include <numbers>

namespace {

// Drawn on a 16 x 16 grid, then scaled into the centred square of the area. A glyph has lines,
// drawn with a round pen, and solid parts, filled.
struct GlyphShape
{
    QPainterPath lines;
    QPainterPath solid;
};

// A star of `points` points around `centre`, for the sparkles.
QPolygonF star(QPointF centre, int points, double outer, double inner)
{
    // The corners alternate between the two radii, pi / points apart, beginning straight up
    // because y grows downward. Four points give eight corners 45 degrees apart.
    QPolygonF polygon;
    for (int i = 0; i < 2 * points; ++i) {
        const double radius = i % 2 ? inner : outer;
        const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / points;
        polygon << centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
    }
    return polygon;
}

// Lines of `width` as an area, to cut out of a solid shape.
QPainterPath outlineOf(const QPainterPath& lines, double width)
{
    // Subtracting paths works on filled areas and a bare line encloses none, so the stroke is
    // first turned into the area it would cover.
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(lines);
}

GlyphShape presetGrid()
{
    GlyphShape shape;
    // The tiles span 2 to 7 and 9 to 14. The 1.6 pen reaches 0.8 beyond each edge, which leaves a
    // gap of 0.4 between neighbours; larger tiles or a wider pen would close it.
    for (const QPointF corner : {QPointF(2, 2), QPointF(9, 2), QPointF(2, 9), QPointF(9, 9)})
        shape.lines.addRoundedRect(QRectF(corner, QSizeF(5, 5)), 1.2, 1.2);
    return shape;
}

GlyphShape sliders()
{
    GlyphShape shape;
    // Each row holds the height of its line and the x of its knob.
    const std::array<std::pair<double, double>, 3> rows {{{4, 10.5}, {8, 5.5}, {12, 11}}};
    for (const auto& [y, knob] : rows) {
        shape.lines.moveTo(2, y);
        shape.lines.lineTo(14, y);
        shape.solid.addEllipse(QPointF(knob, y), 1.9, 1.9);
    }
    return shape;
}

GlyphShape viewfinder()
{
    GlyphShape shape;
    // Each corner bracket runs from one side of its corner to the other.
    const std::array<std::array<QPointF, 3>, 4> brackets {{
        {QPointF(2, 5.5), QPointF(2, 2), QPointF(5.5, 2)},
        {QPointF(10.5, 2), QPointF(14, 2), QPointF(14, 5.5)},
        {QPointF(14, 10.5), QPointF(14, 14), QPointF(10.5, 14)},
        {QPointF(5.5, 14), QPointF(2, 14), QPointF(2, 10.5)},
    }};
    for (const auto& bracket : brackets) {
        shape.lines.moveTo(bracket[0]);
        shape.lines.lineTo(bracket[1]);
        shape.lines.lineTo(bracket[2]);
    }
    shape.solid.addEllipse(QPointF(8, 8), 2.2, 2.2);
    return shape;
}

GlyphShape shareArrow()
{
    GlyphShape shape;
    // The tray is left open at the top between x 5.5 and 10.5, so the arrow's shaft at x 8 passes
    // through without touching it.
    shape.lines.moveTo(5.5, 6);
    shape.lines.lineTo(3, 6);
    shape.lines.lineTo(3, 14.5);
    shape.lines.lineTo(13, 14.5);
    shape.lines.lineTo(13, 6);
    shape.lines.lineTo(10.5, 6);
    shape.lines.moveTo(8, 10);
    shape.lines.lineTo(8, 1.5);
    shape.lines.moveTo(5.3, 4.2);
    shape.lines.lineTo(8, 1.5);
    shape.lines.lineTo(10.7, 4.2);
    return shape;
}

GlyphShape sparkleStack()
{
    GlyphShape shape;
    shape.lines.moveTo(5, 1.8);
    shape.lines.lineTo(11, 1.8);
    shape.lines.moveTo(3.5, 4);
    shape.lines.lineTo(12.5, 4);
    shape.lines.addRoundedRect(QRectF(1.8, 6.2, 12.4, 8.3), 2, 2);
    // The star shares the centre of the front card, whose height runs from 6.2 to 14.5, with its
    // middle at 10.35. Moving the card means moving the star.
    shape.solid.addPolygon(star(QPointF(8, 10.35), 4, 2.9, 0.9));
    shape.solid.closeSubpath();
    return shape;
}

GlyphShape printer()
{
    GlyphShape shape;
    shape.lines.moveTo(4.5, 5.5);
    shape.lines.lineTo(4.5, 1.5);
    shape.lines.lineTo(11.5, 1.5);
    shape.lines.lineTo(11.5, 5.5);
    // The body, with the sheet coming out of its slot cut out of it.
    QPainterPath body;
    body.addRoundedRect(QRectF(1, 5, 14, 7), 1.8, 1.8);
    QPainterPath slot;
    slot.addRect(QRectF(3.5, 9, 9, 6.5));
    // The slot is slightly larger than the sheet's stroked outline: that outline reaches from x
    // 3.7 to 12.3 and up to y 9.2, the slot from 3.5 to 12.5 and up to 9. The thin gap keeps the
    // sheet from merging with the body.
    shape.solid = body.subtracted(slot);
    shape.lines.addRect(QRectF(4.5, 10, 7, 4.5));
    return shape;
}

GlyphShape closeCircle()
{
    GlyphShape shape;
    QPainterPath disc;
    disc.addEllipse(QPointF(8, 8), 7, 7);
    QPainterPath cross;
    cross.moveTo(5.3, 5.3);
    cross.lineTo(10.7, 10.7);
    cross.moveTo(10.7, 5.3);
    cross.lineTo(5.3, 10.7);
    shape.solid = disc.subtracted(outlineOf(cross, 1.7));
    return shape;
}

GlyphShape keyboard()
{
    GlyphShape shape;
    QPainterPath board;
    board.addRoundedRect(QRectF(0.5, 3, 15, 10), 2.2, 2.2);
    // Two rows of keys over a space bar, cut out of the board.
    QPainterPath keys;
    // Five keys at a pitch of 2.5 run from 2.1 to 13.9, which leaves 1.6 to the board's edge on
    // either side. The rows start at 4.6 and 7.0, and the second ends at 8.7, above the space bar
    // at 9.6.
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 5; ++column)
            keys.addRoundedRect(QRectF(2.1 + column * 2.5, 4.6 + row * 2.4, 1.8, 1.7), 0.4, 0.4);
    keys.addRoundedRect(QRectF(4.6, 9.6, 6.8, 1.7), 0.4, 0.4);
    shape.solid = board.subtracted(keys);
    return shape;
}

GlyphShape shapeOf(ShortcutSheetGlyph glyph)
{
    // There is no default case, so a compiler that checks enum switches can point out a new glyph
    // without a builder. A value outside the enum gets the empty shape and draws nothing.
    switch (glyph) {
    case ShortcutSheetGlyph::presetGrid:
        return presetGrid();
    case ShortcutSheetGlyph::sliders:
        return sliders();
    case ShortcutSheetGlyph::viewfinder:
        return viewfinder();
    case ShortcutSheetGlyph::shareArrow:
        return shareArrow();
    case ShortcutSheetGlyph::sparkleStack:
        return sparkleStack();
    case ShortcutSheetGlyph::printer:
        return printer();
    case ShortcutSheetGlyph::closeCircle:
        return closeCircle();
    case ShortcutSheetGlyph::keyboard:
        return keyboard();
    }
    return {};
}

} // namespace

void paintShortcutSheetGlyph(
    QPainter& painter, ShortcutSheetGlyph glyph, const QRectF& area, const QColor& color)
{
    // The glyph keeps its proportions by using the shorter side: an area of 20 x 12 gives a square
    // of 12 and a scale of 0.75.
    const double side = std::min(area.width(), area.height());
    if (side <= 0)
        return;
    const GlyphShape shape = shapeOf(glyph);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Moved before it is scaled, so the offset counts in the caller's units. An area at (10, 5) of
    // 20 x 12 has its centre at (20, 11), which puts the grid's origin at (14, 5).
    painter.translate(area.center().x() - side / 2, area.center().y() - side / 2);
    painter.scale(side / 16, side / 16);
    // The pen's width is in grid units and scales with the glyph: 1.6 on a side of 16, 3.2 on a
    // side of 32.
    painter.setPen(QPen(color, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Without this the caller's own brush would fill the closed outlines, such as the tiles.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape.lines);
    // A pen left on here would thicken the solids and narrow the holes cut into them.
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPath(shape.solid);
    painter.restore();
}
