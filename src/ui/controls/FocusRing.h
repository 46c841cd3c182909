#pragma once
// The ring a self-drawn control paints around itself while it has the keyboard focus: the accent
// colour, which stands out from the panel in the light and the dark appearance alike.

class QPainter;
class QPainterPath;

namespace FocusRing {

constexpr double lineWidth = 1.5;

// Strokes `outline` with the ring; the caller insets the outline by half the line width so the ring
// stays inside the control.
void paint(QPainter& painter, const QPainterPath& outline);

} // namespace FocusRing
