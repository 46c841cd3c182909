#pragma once
// The shortcut sheet's own line drawings: the symbols before its group titles, on its buttons and
// on its badge, drawn in the colour of the text beside them.

#include <QColor>
#include <QRectF>

class QPainter;

enum class ShortcutSheetGlyph {
    presetGrid, // four tiles: looks and presets
    sliders, // three sliders with their knobs: the live controls
    viewfinder, // the corners of a frame around a dot: the preview
    shareArrow, // a tray with an arrow leaving it: output and sharing
    sparkleStack, // stacked cards with a sparkle: the application
    printer, // a printer with its sheet
    closeCircle, // a cross in a filled circle
    keyboard, // a keyboard with two rows of keys and a space bar
};

void paintShortcutSheetGlyph(
    QPainter& painter, ShortcutSheetGlyph glyph, const QRectF& area, const QColor& color);
