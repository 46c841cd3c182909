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
    slidersHorizontal, // three rails with their knobs: adjustments
    arrowsOutward, // a diagonal arrow with a head at each end: make larger
    arrowsInward, // two diagonal arrows meeting in the middle: make smaller again
    xmarkCircle, // a cross in a circle: cancel
    checkmarkCircle, // a tick in a circle: done
    docOnDoc, // a sheet in front of another: copy
    rectangleSplit2x1, // a rectangle split down the middle: before and after
    chevronDown, // a chevron pointing down: opens a menu
};

void paintSymbolGlyph(QPainter& painter, SymbolGlyph glyph, const QRectF& area, const QColor& color);
