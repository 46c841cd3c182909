/*
 * Builds the asked-for glyph as two painter paths in grid units, then maps the grid onto the
 * largest square centred in the given area. The outline path is drawn with the pen alone and the
 * solid path with the brush alone, both in the caller's colour. Nothing is cached: the paths are
 * built anew on every call.
 */
#include "BarGlyphs.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace {

// Each glyph is drawn on a 16 x 16 grid: `stroke` is outlined, `fill` is filled.
struct GlyphPaths
{
    QPainterPath stroke;
    QPainterPath fill;
};

GlyphPaths photoStack()
{
    GlyphPaths paths;
    // The rear picture is an open line along its top and right edges only, as the front one would
    // hide the rest.
    paths.stroke.moveTo(4, 3.5);
    paths.stroke.lineTo(14.5, 3.5);
    paths.stroke.lineTo(14.5, 11);
    paths.stroke.addRoundedRect(QRectF(1.5, 5.5, 11, 9), 1.5, 1.5);
    paths.fill.moveTo(2.5, 13.5);
    paths.fill.lineTo(6, 9);
    paths.fill.lineTo(8.5, 11.5);
    paths.fill.lineTo(9.8, 10.2);
    paths.fill.lineTo(11.5, 13.5);
    paths.fill.closeSubpath();
    paths.fill.addEllipse(QPointF(9.5, 8), 1.1, 1.1);
    return paths;
}

GlyphPaths commandSquare()
{
    GlyphPaths paths;
    paths.stroke.addRoundedRect(QRectF(1.5, 1.5, 13, 13), 3, 3);
    // The loop knot: four small loops joined by a square of straight lines.
    paths.stroke.moveTo(6.5, 6.5);
    paths.stroke.lineTo(9.5, 6.5);
    paths.stroke.lineTo(9.5, 9.5);
    paths.stroke.lineTo(6.5, 9.5);
    paths.stroke.closeSubpath();
    // Each loop's centre lies one unit out in x and y from a corner of the square, such as (5.5,
    // 5.5) from (6.5, 6.5).
    paths.stroke.addEllipse(QPointF(5.5, 5.5), 1, 1);
    paths.stroke.addEllipse(QPointF(10.5, 5.5), 1, 1);
    paths.stroke.addEllipse(QPointF(5.5, 10.5), 1, 1);
    paths.stroke.addEllipse(QPointF(10.5, 10.5), 1, 1);
    return paths;
}

GlyphPaths halfFilledCircle()
{
    GlyphPaths paths;
    paths.stroke.addEllipse(QPointF(8, 8), 6.5, 6.5);
    paths.fill.moveTo(8, 1.5);
    // Qt counts angles counter-clockwise from three o'clock, so 90 with a sweep of 180 runs from
    // the top through the left to the bottom. Closing the path draws the diameter back up.
    paths.fill.arcTo(QRectF(1.5, 1.5, 13, 13), 90, 180);
    paths.fill.closeSubpath();
    return paths;
}

GlyphPaths sun()
{
    GlyphPaths paths;
    paths.fill.addEllipse(QPointF(8, 8), 3.2, 3.2);
    // Eight rays, 45 degrees apart, from radius 5 to 7; the first runs from (13, 8) to (15, 8).
    // They start 1.8 units outside the disc.
    for (int i = 0; i < 8; ++i) {
        const double angle = i * std::numbers::pi / 4;
        paths.stroke.moveTo(8 + 5 * std::cos(angle), 8 + 5 * std::sin(angle));
        paths.stroke.lineTo(8 + 7 * std::cos(angle), 8 + 7 * std::sin(angle));
    }
    return paths;
}

GlyphPaths moon()
{
    GlyphPaths paths;
    QPainterPath disc;
    disc.addEllipse(QPointF(8, 8), 6, 6);
    QPainterPath bite;
    // The bite's centre lies up and to the right of the disc's, so the crescent that remains is
    // thickest at the lower left.
    bite.addEllipse(QPointF(11.5, 5), 5, 5);
    paths.fill = disc.subtracted(bite);
    return paths;
}

GlyphPaths dieFive()
{
    GlyphPaths paths;
    paths.stroke.addRoundedRect(QRectF(1.5, 1.5, 13, 13), 3, 3);
    for (const QPointF pip : {QPointF(5, 5), QPointF(11, 5), QPointF(8, 8), QPointF(5, 11), QPointF(11, 11)})
        paths.fill.addEllipse(pip, 1.3, 1.3);
    return paths;
}

GlyphPaths pathsOf(BarGlyph glyph)
{
    switch (glyph) {
    case BarGlyph::photoStack:
        return photoStack();
    case BarGlyph::commandSquare:
        return commandSquare();
    case BarGlyph::halfFilledCircle:
        return halfFilledCircle();
    case BarGlyph::sun:
        return sun();
    case BarGlyph::moon:
        return moon();
    case BarGlyph::dieFive:
        return dieFive();
    }
    // Reached only by a value outside the enumerators; the empty paths then draw nothing.
    return {};
}

} // namespace

void paintBarGlyph(QPainter& painter, BarGlyph glyph, const QRectF& area, const QColor& color)
{
    // The shorter side sets the size, so a glyph is never stretched. An empty area returns here,
    // before the divisions by side below.
    const double side = std::min(area.width(), area.height());
    if (side <= 0)
        return;
    const GlyphPaths paths = pathsOf(glyph);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(area.center().x() - side / 2, area.center().y() - side / 2);
    // At a side of 20 the scale is 1.25, and the pen of 1.3 * 16 / 20 = 1.04 grid units comes out
    // at 1.3 again.
    painter.scale(side / 16, side / 16);
    // The line keeps about 1.3 device-independent pixels at every size, as the type's strokes do.
    painter.setPen(QPen(color, 1.3 * 16 / side, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Without this a brush left set by the caller would fill the outlines, open ones included.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(paths.stroke);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPath(paths.fill);
    painter.restore();
}
