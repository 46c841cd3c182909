#include "OptionsCard.h"

#include "ToggleGlyph.h"

#include <QPainter>
#include <QPainterPath>

OptionsCard::OptionsCard(ColorScheme scheme, QWidget* parent)
    : QWidget(parent)
    , m_colorScheme(scheme)
{
}

void OptionsCard::setColorScheme(ColorScheme scheme)
{
    if (scheme == m_colorScheme)
        return;
    m_colorScheme = scheme;
    update();
}

QColor OptionsCard::fill(ColorScheme scheme)
{
    return scheme == ColorScheme::dark ? QColor::fromRgbF(1, 1, 1, 0.06f)
                                       : QColor::fromRgbF(0.92f, 0.93f, 0.948f, 0.9f);
}

QColor OptionsCard::outline(ColorScheme scheme)
{
    return scheme == ColorScheme::dark ? QColor::fromRgbF(1, 1, 1, 0.1f) : QColor::fromRgbF(0, 0, 0, 0.09f);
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
    painter.fillPath(shape, fill(m_colorScheme));
    painter.setPen(QPen(outline(m_colorScheme), 1));
    painter.drawPath(shape);
}
