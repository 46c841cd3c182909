#include "ColorSwatchButton.h"

#include "PressableAccessible.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

ColorSwatchButton::ColorSwatchButton(QWidget* parent)
    : QWidget(parent)
{
    // A screen reader sees a button it can press, which opens the colour panel as a click does.
    PressableAccessible::pressEveryWidgetOfClass(staticMetaObject, "clicked");
}

void ColorSwatchButton::setSwatchColor(const QColor& color)
{
    m_swatchColor = color;
    update();
}

void ColorSwatchButton::setColorScheme(ColorScheme scheme)
{
    m_colorScheme = scheme;
    update();
}

QColor ColorSwatchButton::plateFill(ColorScheme scheme)
{
    return scheme == ColorScheme::dark ? QColor::fromRgbF(0.18f, 0.18f, 0.18f, 0.98f)
                                       : QColor::fromRgbF(1, 1, 1, 0.7f);
}

QColor ColorSwatchButton::plateStroke(ColorScheme scheme)
{
    return scheme == ColorScheme::dark ? QColor::fromRgbF(1, 1, 1, 0.12f) : QColor::fromRgbF(0, 0, 0, 0.15f);
}

void ColorSwatchButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    QPainterPath plate;
    plate.addRoundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    painter.fillPath(plate, plateFill(m_colorScheme));
    painter.strokePath(plate, QPen(plateStroke(m_colorScheme), 1));
    QPainterPath swatch;
    swatch.addRoundedRect(bounds.adjusted(4, 4, -4, -4), 4, 4);
    painter.fillPath(swatch, m_swatchColor);
}

void ColorSwatchButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    Q_EMIT clicked();
}
