/*
 * Supplies the geometry and colours for drawn glyphs, and a base widget that turns each paint
 * event into a paintGlyph call with an antialiased painter and the full widget area. The widget
 * keeps only its scheme; a change of it schedules a repaint.
 */
#include "ToggleGlyph.h"

#include "SchemeColor.h"

#include <QPainter>

#include <algorithm>

namespace ToggleGlyph {

QRectF centredSquare(const QRectF& area)
{
    // An area of 20 x 14 gives a side of 14 starting at x = 3; a negative width or height gives an
    // empty square.
    const double side = std::max(0.0, std::min(area.width(), area.height()));
    QRectF square(0, 0, side, side);
    square.moveCenter(area.center());
    return square;
}

QColor labelColor(ColorScheme scheme)
{
    return SchemeColor {QColor::fromRgbF(0, 0, 0, 0.85f), QColor::fromRgbF(1, 1, 1, 0.85f)}.in(scheme);
}

QColor withOpacity(QColor color, double opacity)
{
    // Scales the alpha the colour already has: 0.85 at opacity 0.5 becomes 0.425.
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

} // namespace ToggleGlyph

ToggleGlyphWidget::ToggleGlyphWidget(ColorScheme scheme, QWidget* parent)
    : QWidget(parent)
    , m_colorScheme(scheme)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void ToggleGlyphWidget::setColorScheme(ColorScheme scheme)
{
    if (scheme == m_colorScheme)
        return;
    m_colorScheme = scheme;
    update();
}

void ToggleGlyphWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintGlyph(painter, QRectF(rect()));
}
