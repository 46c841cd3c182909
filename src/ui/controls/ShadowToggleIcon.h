#pragma once
// The shadow toggle's glyph: a small box with its shadow offset down and to the right. The box and
// the shadow keep their size whatever the icon's size; only their place follows the centred square.

#include "ToggleGlyph.h"

class ShadowToggleIcon : public ToggleGlyphWidget
{
    Q_OBJECT
public:
    explicit ShadowToggleIcon(ColorScheme scheme, QWidget* parent = nullptr)
        : ToggleGlyphWidget(scheme, parent)
    {
    }
    QSize sizeHint() const override { return {15, 15}; }
    static void paint(QPainter& painter, const QRectF& area, ColorScheme scheme);

    // Where the box and its shadow lie for a given area.
    static QRectF boxRect(const QRectF& area);
    static QRectF shadowRect(const QRectF& area);

protected:
    void paintGlyph(QPainter& painter, const QRectF& area) const override
    {
        paint(painter, area, colorScheme());
    }
};
