#pragma once
// The beveled-corner toggle's glyph: an outlined diamond, square and centred in its area.

#include "ToggleGlyph.h"

class BeveledToggleIcon : public ToggleGlyphWidget
{
    Q_OBJECT
public:
    explicit BeveledToggleIcon(ColorScheme scheme, QWidget* parent = nullptr)
        : ToggleGlyphWidget(scheme, parent)
    {
    }
    static void paint(QPainter& painter, const QRectF& area, ColorScheme scheme);

protected:
    void paintGlyph(QPainter& painter, const QRectF& area) const override
    {
        paint(painter, area, colorScheme());
    }
};
