#pragma once
// The small line drawings on the compact dropdowns' buttons and chips, drawn in the colour of the
// text beside them.

#include <QColor>
#include <QRectF>

class QPainter;

enum class DropdownGlyph {
    halfFilledCircle, // a circle, its left half filled: black and white is on
    palette, // a painter's palette: colour
    chevronDown, // a chevron pointing down: the button opens a dropdown
    colorFilters, // three overlapping circles: the colour filters
    arrowLeftRight, // a double-headed horizontal arrow: the aspect ratio, swapping its sides
    photo, // a picture with a hill and a sun: the polaroid frame
};

void paintDropdownGlyph(QPainter& painter, DropdownGlyph glyph, const QRectF& area, const QColor& color);
