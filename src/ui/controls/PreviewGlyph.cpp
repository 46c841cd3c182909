/*
 * Draws each glyph from coordinates in a unit square, scaled to the largest centred square of the
 * given area, so one set of numbers serves every size. Line widths and corner radii are shares of
 * the square's side. The painter's state is saved first and restored last, so the caller's pen,
 * brush and transform come back unchanged.
 */
#include "PreviewGlyph.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

QRectF centredSquare(const QRectF& area)
{
    const double side = std::min(area.width(), area.height());
    QRectF square(0, 0, side, side);
    square.moveCenter(area.center());
    return square;
}

// A point of the unit square mapped into `box`.
QPointF at(const QRectF& box, double x, double y)
{
    // x runs to the right and y downwards: (0.5, 0.25) in a box of side 20 at the origin is the
    // point (10, 5).
    return {box.left() + x * box.width(), box.top() + y * box.height()};
}

QPainterPath starPath(const QRectF& box, double cx, double cy, double radius)
{
    // Four points joined by inward curves, as a sparkle is usually drawn.
    QPainterPath star;
    const QPointF centre = at(box, cx, cy);
    // The radius is a share of the box's side, like the coordinates: 0.42 in a box of side 20
    // gives points 8.4 from the centre.
    const double r = radius * box.width();
    const QPointF top = centre + QPointF(0, -r);
    const QPointF right = centre + QPointF(r, 0);
    const QPointF bottom = centre + QPointF(0, r);
    const QPointF left = centre + QPointF(-r, 0);
    star.moveTo(top);
    // The centre is the control point of every curve, which pulls each side inwards between two
    // neighbouring points.
    star.quadTo(centre, right);
    star.quadTo(centre, bottom);
    star.quadTo(centre, left);
    star.quadTo(centre, top);
    star.closeSubpath();
    return star;
}

} // namespace

void paintPreviewGlyph(QPainter& painter, PreviewGlyph glyph, const QRectF& area, const QColor& color)
{
    const QRectF box = centredSquare(area);
    const double side = box.width();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A tenth of the side, but at least 1: side 16 gives a width of 1.6, side 8 gives 1 instead of
    // 0.8.
    QPen pen(color, std::max(1.0, side * 0.1), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);

    switch (glyph) {
    case PreviewGlyph::swatchPalette: {
        // Three swatch cards fanned from a common pivot at the bottom left.
        const QPointF pivot = at(box, 0.22, 0.84);
        // Painted from the back card to the front one, turned by 56, 28 and 0 degrees, so the
        // upright card lies on top. Each turn has its own save and restore, or the rotations would
        // add up.
        for (int card = 2; card >= 0; --card) {
            painter.save();
            painter.translate(pivot);
            painter.rotate(card * 28.0);
            // The pivot is the origin here. The card reaches 0.72 of the side above it and 0.06
            // below, so it turns about a point just inside its lower end.
            const QRectF swatch(-side * 0.13, -side * 0.72, side * 0.26, side * 0.78);
            QPainterPath path;
            path.addRoundedRect(swatch, side * 0.06, side * 0.06);
            painter.setPen(Qt::NoPen);
            QColor fill = color;
            // The fade multiplies the colour's own alpha, so a translucent colour keeps the same
            // steps between the cards.
            fill.setAlphaF(color.alphaF() * (card == 0 ? 1.0 : card == 1 ? 0.7 : 0.45));
            painter.fillPath(path, fill);
            painter.restore();
        }
        break;
    }
    case PreviewGlyph::sparkles:
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawPath(starPath(box, 0.42, 0.55, 0.42));
        painter.drawPath(starPath(box, 0.84, 0.18, 0.17));
        break;
    case PreviewGlyph::chevronLeft:
    case PreviewGlyph::chevronRight: {
        const bool left = glyph == PreviewGlyph::chevronLeft;
        // The painter holds its own copy of the pen, so a changed width takes effect only once the
        // pen is set again.
        pen.setWidthF(std::max(1.2, side * 0.16));
        painter.setPen(pen);
        QPainterPath chevron;
        // The two directions mirror each other about the middle: 0.64 and 0.36 add up to 1, as do
        // 0.3 and 0.7.
        chevron.moveTo(at(box, left ? 0.64 : 0.36, 0.14));
        chevron.lineTo(at(box, left ? 0.3 : 0.7, 0.5));
        chevron.lineTo(at(box, left ? 0.64 : 0.36, 0.86));
        painter.drawPath(chevron);
        break;
    }
    case PreviewGlyph::photo: {
        const QRectF frame(at(box, 0.06, 0.16), at(box, 0.94, 0.84));
        painter.drawRoundedRect(frame, side * 0.1, side * 0.1);
        QPainterPath hill;
        hill.moveTo(at(box, 0.12, 0.78));
        hill.lineTo(at(box, 0.4, 0.48));
        hill.lineTo(at(box, 0.6, 0.66));
        hill.lineTo(at(box, 0.72, 0.56));
        hill.lineTo(at(box, 0.88, 0.74));
        painter.drawPath(hill);
        // The sun is filled without a pen, since an outline would enlarge it by half the line
        // width.
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(at(box, 0.7, 0.34), side * 0.08, side * 0.08);
        break;
    }
    case PreviewGlyph::clipboard: {
        const QRectF board(at(box, 0.18, 0.14), at(box, 0.82, 0.94));
        painter.drawRoundedRect(board, side * 0.1, side * 0.1);
        const QRectF clip(at(box, 0.36, 0.06), at(box, 0.64, 0.24));
        // The brush is set only after the board is drawn, so the board stays an outline and the
        // clip is solid.
        painter.setBrush(color);
        painter.drawRoundedRect(clip, side * 0.05, side * 0.05);
        break;
    }
    case PreviewGlyph::xmark:
        pen.setWidthF(std::max(1.2, side * 0.14));
        painter.setPen(pen);
        painter.drawLine(at(box, 0.22, 0.22), at(box, 0.78, 0.78));
        painter.drawLine(at(box, 0.78, 0.22), at(box, 0.22, 0.78));
        break;
    case PreviewGlyph::eye: {
        QPainterPath lids;
        lids.moveTo(at(box, 0.04, 0.5));
        lids.quadTo(at(box, 0.5, 0.08), at(box, 0.96, 0.5));
        lids.quadTo(at(box, 0.5, 0.92), at(box, 0.04, 0.5));
        lids.closeSubpath();
        painter.drawPath(lids);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(at(box, 0.5, 0.5), side * 0.15, side * 0.15);
        break;
    }
    }
    painter.restore();
}
