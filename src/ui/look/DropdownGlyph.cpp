/*
 * Draws one small symbol, scaled to the largest centred square that fits the given area. Positions
 * are shares of that square's side, so a glyph keeps its proportions at any size, while line
 * widths have a lower limit so they stay visible when it is small. Shapes are first stroked
 * without a fill; cases that need solid parts then switch to a brush without a pen.
 */
#include "DropdownGlyph.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

void paintDropdownGlyph(QPainter& painter, DropdownGlyph glyph, const QRectF& area, const QColor& color)
{
    const double side = std::min(area.width(), area.height());
    const QRectF box(area.center().x() - side / 2, area.center().y() - side / 2, side, side);
    // A side of 18 gives a line of 2; below 9 the line stays at 1.
    const double line = std::max(1.0, side / 9);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, line, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const double inset = line / 2;
    // Half a line of inset keeps strokes along this rectangle from spilling over the square.
    const QRectF inner = box.adjusted(inset, inset, -inset, -inset);
    switch (glyph) {
    case DropdownGlyph::halfFilledCircle: {
        painter.drawEllipse(inner);
        QPainterPath half;
        half.moveTo(inner.center().x(), inner.top());
        // Qt counts angles anticlockwise from three o'clock, so 90 is the top and a sweep of 180
        // runs down the left side. Closing the path adds the straight edge.
        half.arcTo(inner, 90, 180);
        half.closeSubpath();
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawPath(half);
        break;
    }
    case DropdownGlyph::palette: {
        QPainterPath outline;
        outline.addEllipse(inner.adjusted(0, side * 0.08, 0, -side * 0.08));
        QPainterPath thumb;
        thumb.addEllipse(
            QPointF(inner.left() + side * 0.66, inner.top() + side * 0.66), side * 0.12, side * 0.12);
        // Subtracting the hole makes its rim part of the path, so one stroke draws both outlines.
        painter.drawPath(outline.subtracted(thumb));
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        const double dot = side * 0.09;
        for (const QPointF& at : {QPointF(0.3, 0.42), QPointF(0.48, 0.3), QPointF(0.68, 0.38)})
            painter.drawEllipse(QPointF(box.left() + at.x() * side, box.top() + at.y() * side), dot, dot);
        break;
    }
    case DropdownGlyph::chevronDown: {
        QPainterPath path;
        path.moveTo(box.left() + side * 0.15, box.top() + side * 0.32);
        path.lineTo(box.center().x(), box.top() + side * 0.7);
        path.lineTo(box.right() - side * 0.15, box.top() + side * 0.32);
        pen.setWidthF(std::max(1.2, side / 6));
        // The painter holds its own copy of the pen, so the new width counts only once the pen is
        // set again.
        painter.setPen(pen);
        painter.drawPath(path);
        break;
    }
    case DropdownGlyph::colorFilters: {
        const double radius = side * 0.26;
        painter.drawEllipse(QPointF(box.center().x(), box.top() + side * 0.32), radius, radius);
        // The lower centres lie 0.34 of the side apart and each is about 0.36 from the upper one,
        // less than two radii of 0.52, so every pair overlaps.
        painter.drawEllipse(QPointF(box.left() + side * 0.33, box.top() + side * 0.64), radius, radius);
        painter.drawEllipse(QPointF(box.right() - side * 0.33, box.top() + side * 0.64), radius, radius);
        break;
    }
    case DropdownGlyph::arrowLeftRight: {
        const double y = box.center().y();
        const double head = side * 0.28;
        QPainterPath path;
        path.moveTo(inner.left(), y);
        path.lineTo(inner.right(), y);
        // Each moveTo starts a separate stroke, so the heads are not joined to each other.
        path.moveTo(inner.left() + head, y - head);
        path.lineTo(inner.left(), y);
        path.lineTo(inner.left() + head, y + head);
        path.moveTo(inner.right() - head, y - head);
        path.lineTo(inner.right(), y);
        path.lineTo(inner.right() - head, y + head);
        painter.drawPath(path);
        break;
    }
    case DropdownGlyph::photo: {
        const QRectF frame = inner.adjusted(0, side * 0.1, 0, -side * 0.1);
        painter.drawRoundedRect(frame, side * 0.12, side * 0.12);
        QPainterPath hill;
        hill.moveTo(frame.left() + side * 0.12, frame.bottom() - side * 0.12);
        hill.lineTo(frame.left() + side * 0.4, frame.top() + side * 0.38);
        hill.lineTo(frame.left() + side * 0.6, frame.bottom() - side * 0.25);
        hill.lineTo(frame.left() + side * 0.72, frame.top() + side * 0.5);
        hill.lineTo(frame.right() - side * 0.1, frame.bottom() - side * 0.12);
        painter.drawPath(hill);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(
            QPointF(frame.right() - side * 0.25, frame.top() + side * 0.22), side * 0.07, side * 0.07);
        break;
    }
    }
    // Callers rely on this: DropdownChip sets the title's font and pen before the glyph and draws
    // the title after it.
    painter.restore();
}
