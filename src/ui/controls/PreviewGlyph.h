#pragma once
// Our own small line drawings for the smart-colour strip and the preview's overlays, which the
// editor's toolbar and preview card draw too; in the colour of the text beside them.

#include <QColor>
#include <QRectF>

class QPainter;

enum class PreviewGlyph {
    swatchPalette, // three fanned colour swatches: the smart-colour title
    sparkles, // a four-pointed star with a small one: laid over the swatches
    chevronLeft, // the previous variant
    chevronRight, // the next variant
    photo, // a picture with a hill and a sun: choose an image
    clipboard, // a clipboard with its clip: paste the image on the clipboard
    xmark, // a cross: clear the preview
    eye, // an eye: Quick Look
};

// Draws the glyph into the largest square that fits `area`, centred in it.
void paintPreviewGlyph(QPainter& painter, PreviewGlyph glyph, const QRectF& area, const QColor& color);
