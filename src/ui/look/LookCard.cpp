/*
 * Draws a rounded card from two scheme colours, saving and restoring the painter so the caller's
 * settings survive.
 */
#include "LookCard.h"

#include "PanelColors.h"

#include <QPainter>
#include <QPainterPath>

namespace LookCard {

QColor fill(ColorScheme scheme)
{
    return PanelColors::cardFill(scheme);
}

QColor stroke(ColorScheme scheme)
{
    return PanelColors::hairline.in(scheme);
}

void paint(QPainter& painter, const QRectF& bounds, ColorScheme scheme)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    // The stroke is centred on the path, so the half-pixel inset keeps its outer edge within the
    // bounds.
    card.addRoundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
    painter.fillPath(card, fill(scheme));
    painter.strokePath(card, QPen(stroke(scheme), 1));
    painter.restore();
}

} // namespace LookCard
