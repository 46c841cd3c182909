#pragma once
// Line drawings of our own for the header and footer bars, drawn in the colour of the text beside
// them.

#include <QColor>
#include <QRectF>

class QPainter;

enum class BarGlyph {
    photoStack, // two pictures stacked: the count of bordered images
    commandSquare, // a key cap with a loop knot: the shortcut sheet
    halfFilledCircle, // a circle filled on its left half: follow the system's appearance
    sun, // a sun with rays: light
    moon, // a crescent: dark
    dieFive, // a die showing five: roll a new random look
};

void paintBarGlyph(QPainter& painter, BarGlyph glyph, const QRectF& area, const QColor& color);
