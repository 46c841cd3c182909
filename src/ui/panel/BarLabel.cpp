/*
 * Paints one line of text itself, after an optional glyph, instead of leaving the drawing to
 * QLabel. The current width drives the result: shownScale() compares the room left after padding
 * and glyph with the text's full width, drawnFont() turns that scale into a font, and shownText()
 * elides what still does not fit. Painting uses those same functions, so what they report is what
 * appears on screen.
 */
#include "BarLabel.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
constexpr double glyphSpacing = 4;
}

double fittedTextScale(double availableWidth, double widthAtFullSize, double minimumScale)
{
    // An empty text has no width; returning here also keeps the division below from dividing by
    // zero.
    if (widthAtFullSize <= 0 || availableWidth >= widthAtFullSize)
        return 1;
    // With a minimum of 0.82, a 100 px text in 90 px gets 0.9, and in 70 px it gets 0.82 and is
    // elided. The minimum must not exceed 1, or the clamp's bounds would be reversed.
    return std::clamp(availableWidth / widthAtFullSize, minimumScale, 1.0);
}

BarLabel::BarLabel(QWidget* parent)
    : QLabel(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setTextFormat(Qt::PlainText);
}

void BarLabel::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void BarLabel::setGlyph(BarGlyph glyph, double glyphPixels)
{
    m_glyph = glyph;
    m_glyphPixels = glyphPixels;
    updateGeometry();
}

void BarLabel::setMinimumScale(double scale)
{
    m_minimumScale = scale;
    updateGeometry();
}

void BarLabel::setLeadingPadding(int pixels)
{
    m_leadingPadding = pixels;
    updateGeometry();
}

QFont BarLabel::scaledFont(double scale) const
{
    if (scale >= 1)
        return font();
    // Pixel sizes are whole numbers, so the scaled size is rounded down to stay within the width,
    // but not below the minimum rounded up: 13 px at 0.82 gives 10, which the minimum raises to
    // 11.
    QFont scaled = font();
    // panelFont sets whole pixels as pixels and half pixels as points; scale whichever was set.
    if (scaled.pixelSize() > 0)
        scaled.setPixelSize(std::max(int(std::floor(scaled.pixelSize() * scale)),
            int(std::ceil(scaled.pixelSize() * m_minimumScale))));
    else
        scaled.setPointSizeF(scaled.pointSizeF() * scale);
    return scaled;
}

double BarLabel::textWidth(double scale) const
{
    return QFontMetricsF(scaledFont(scale)).horizontalAdvance(text());
}

double BarLabel::glyphWidth() const
{
    return m_glyph ? m_glyphPixels + glyphSpacing : 0;
}

QSize BarLabel::sizeHint() const
{
    const QFontMetricsF metrics(font());
    const double height = std::max(metrics.height(), m_glyph ? m_glyphPixels : 0.0);
    return {int(std::ceil(m_leadingPadding + glyphWidth() + textWidth(1))), int(std::ceil(height))};
}

QSize BarLabel::minimumSizeHint() const
{
    // A label that may not shrink reserves no width for its text, so a layout can squeeze it down
    // to padding and glyph.
    const double text = m_minimumScale < 1 ? textWidth(m_minimumScale) : 0;
    return {int(std::ceil(m_leadingPadding + glyphWidth() + text)), sizeHint().height()};
}

double BarLabel::shownScale() const
{
    const double available = width() - m_leadingPadding - glyphWidth();
    return fittedTextScale(available, textWidth(1), m_minimumScale);
}

QRectF BarLabel::drawnTextArea() const
{
    const double left = m_leadingPadding + glyphWidth();
    return {left, 0, std::max(0.0, width() - left), double(height())};
}

QString BarLabel::shownText() const
{
    return QFontMetricsF(drawnFont()).elidedText(text(), Qt::ElideRight, drawnTextArea().width());
}

void BarLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_glyph) {
        const QRectF area(m_leadingPadding, (height() - m_glyphPixels) / 2, m_glyphPixels, m_glyphPixels);
        paintBarGlyph(painter, *m_glyph, area, m_color);
    }
    painter.setFont(drawnFont());
    painter.setPen(m_color);
    painter.drawText(drawnTextArea(), Qt::AlignLeft | Qt::AlignVCenter, shownText());
}
