/*
 * Draws one shortcut's keys as text centred in a capsule, shrinking the text when the layout gives
 * less than the full width. The size hints tell the layout how wide the cap would like to be and
 * how narrow it may get; painting then picks the font again from the width actually given. Hints
 * and drawing share the same padding and least font size, so they must change together.
 */
#include "ShortcutKeyCap.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

ShortcutKeyCap::ShortcutKeyCap(const QString& keys, const ShortcutCheatSheetStyle& style, QWidget* parent)
    : QWidget(parent)
    , m_keys(keys)
    , m_style(style)
{
    // The full-size hint is the widest the cap grows; it may shrink towards minimumSizeHint, but
    // its height is fixed.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setAccessibleName(keys);
}

QFont ShortcutKeyCap::fontAtPixels(int pixels) const
{
    QFont font = m_style.keyFont;
    font.setPixelSize(pixels);
    return font;
}

QSize ShortcutKeyCap::capSize(const QFont& font) const
{
    const QFontMetricsF metrics(font);
    return {int(std::ceil(metrics.horizontalAdvance(m_keys))) + 2 * m_style.keyHorizontalPadding,
        int(std::ceil(metrics.height())) + 2 * m_style.keyVerticalPadding};
}

QSize ShortcutKeyCap::sizeHint() const
{
    return capSize(m_style.keyFont);
}

QSize ShortcutKeyCap::minimumSizeHint() const
{
    // Rounded up so the text never drops below the allowed share: 14 pixels at 0.88 is 12.32,
    // which gives 13. The key font must have its size set in pixels, or pixelSize() returns -1.
    const int least = int(std::ceil(m_style.keyFont.pixelSize() * m_style.keyMinimumScale));
    // As tall as at the full size, so the rows of a card keep one height whatever their caps hold.
    return {capSize(fontAtPixels(least)).width(), sizeHint().height()};
}

QFont ShortcutKeyCap::drawnFont() const
{
    const int full = m_style.keyFont.pixelSize();
    const int least = int(std::ceil(full * m_style.keyMinimumScale));
    const double room = width() - 2.0 * m_style.keyHorizontalPadding;
    // Takes the largest size that fits; from 14 only 14 is measured, and 13 is the fallback,
    // returned without measuring.
    for (int pixels = full; pixels > least; --pixels) {
        const QFont font = fontAtPixels(pixels);
        if (QFontMetricsF(font).horizontalAdvance(m_keys) <= room)
            return font;
    }
    return fontAtPixels(least);
}

QRectF ShortcutKeyCap::drawnTextArea() const
{
    return QRectF(rect()).adjusted(m_style.keyHorizontalPadding, m_style.keyVerticalPadding,
        -m_style.keyHorizontalPadding, -m_style.keyVerticalPadding);
}

void ShortcutKeyCap::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half the pen's width so the one-pixel outline stays inside the widget.
    const QRectF capsule = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
    painter.fillPath(shape, m_style.keyFill);
    if (m_style.keyStroke.alpha() > 0)
        painter.strokePath(shape, QPen(m_style.keyStroke, 1));
    painter.setFont(drawnFont());
    painter.setPen(m_style.keyText);
    painter.drawText(drawnTextArea(), Qt::AlignCenter | Qt::TextSingleLine, m_keys);
}
