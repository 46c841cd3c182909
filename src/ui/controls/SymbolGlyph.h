#pragma once
// Small line drawings of our own for the buttons and labels of the panels' cards, drawn in the
// text colour they sit beside.

#include <QColor>
#include <QRectF>

class QPainter;

enum class SymbolGlyph {
    starBubble, // a speech bubble with a star: asking for a review
    bag, // a shopping bag: the web shop
    mapPin, // a map pin over its spot: a review on a map service
    clockArrow, // a clock face with a turning arrow: later
    bellSlash, // a bell struck through: never again
    arrowCounterclockwise, // an open circle whose arrow turns left: back to the start
};

void paintSymbolGlyph(QPainter& painter, SymbolGlyph glyph, const QRectF& area, const QColor& color);
