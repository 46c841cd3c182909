#pragma once
// The "outer corners straight" toggle's glyph: a square frame with a rounded frame inside it.

#include "ToggleGlyph.h"

class OuterStraightToggleIcon : public ToggleGlyphWidget
{
    Q_OBJECT
public:
    explicit OuterStraightToggleIcon(ColorScheme scheme, QWidget* parent = nullptr)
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
