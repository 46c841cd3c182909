/*
 * Paints a rounded card in the current scheme's colours and offers those colours as static
 * functions, so other widgets can match the card without holding one. A theme change stores the
 * new scheme and schedules a repaint.
 */
#include "OptionsCard.h"

#include "PanelColors.h"
#include "Theme.h"
#include "ToggleGlyph.h"

#include <QPainter>
#include <QPainterPath>

OptionsCard::OptionsCard(QWidget* parent)
    : QWidget(parent)
{
    themeWith(this, [this](const Theme& theme) {
        m_colorScheme = theme.scheme();
        update();
    });
}

namespace {

// A faint fill a little apart from the panel's cards.
const SchemeColor cardTint {QColor::fromRgbF(0.92f, 0.93f, 0.948f, 0.9f), QColor::fromRgbF(1, 1, 1, 0.06f)};

} // namespace

QColor OptionsCard::fill(ColorScheme scheme)
{
    return cardTint.in(scheme);
}

QColor OptionsCard::outline(ColorScheme scheme)
{
    return PanelColors::hairline.in(scheme);
}

QColor OptionsCard::divider(ColorScheme scheme)
{
    return ToggleGlyph::withOpacity(outline(scheme), 0.9);
}

void OptionsCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in, so the hairline lies on whole pixels.
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(bounds, cornerRadius, cornerRadius);
    // Filled first, so the translucent tint does not lie over the hairline. The drawPath below
    // adds no fill, since a new painter has no brush.
    painter.fillPath(shape, fill(m_colorScheme));
    painter.setPen(QPen(outline(m_colorScheme), 1));
    painter.drawPath(shape);
}
