#include "ColorSwatchButton.h"

#include "FocusRing.h"
#include "PanelColors.h"
#include "PressableAccessible.h"
#include "Theme.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

ColorSwatchButton::ColorSwatchButton(QWidget* parent)
    : QWidget(parent)
{
    // A screen reader sees a button it can press, which opens the colour panel as a click does.
    PressableAccessible::pressEveryWidgetOfClass(staticMetaObject, "clicked");
    // Clicks must not take the keyboard from a field being typed in; Tab still reaches the well.
    setFocusPolicy(Qt::TabFocus);
    themeWith(this, [this](const Theme& theme) {
        m_colorScheme = theme.scheme();
        update();
    });
}

void ColorSwatchButton::setSwatchColor(const QColor& color)
{
    m_swatchColor = color;
    update();
}

QColor ColorSwatchButton::plateFill(ColorScheme scheme)
{
    return SchemeColor {QColor::fromRgbF(1, 1, 1, 0.7f), QColor::fromRgbF(0.18f, 0.18f, 0.18f, 0.98f)}.in(
        scheme);
}

QColor ColorSwatchButton::plateStroke(ColorScheme scheme)
{
    return SchemeColor {QColor::fromRgbF(0, 0, 0, 0.15f), QColor::fromRgbF(1, 1, 1, 0.12f)}.in(scheme);
}

QColor ColorSwatchButton::swatchEdge(const QColor& swatch, ColorScheme scheme)
{
    const QColor plate = PanelColors::composited(plateFill(scheme), PanelColors::cardFill(scheme));
    return PanelColors::swatchEdge(swatch, plate, Qt::transparent);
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
    // A colour close to the plate's (black in the dark appearance, white in the light one) gets an
    // edge on the plate, just outside the swatch, that shows where it ends.
    const QColor edge = swatchEdge(m_swatchColor, m_colorScheme);
    if (edge.alpha() > 0) {
        QPainterPath rim;
        rim.addRoundedRect(bounds.adjusted(3.5, 3.5, -3.5, -3.5), 4.5, 4.5);
        painter.strokePath(rim, QPen(edge, 1));
    }
    if (hasFocus()) {
        constexpr double ringInset = FocusRing::lineWidth / 2;
        QPainterPath ring;
        ring.addRoundedRect(bounds.adjusted(ringInset, ringInset, -ringInset, -ringInset), 6, 6);
        FocusRing::paint(painter, ring);
    }
}

void ColorSwatchButton::keyPressEvent(QKeyEvent* event)
{
    // Space and Return open the colour panel as a click does.
    const int key = event->key();
    if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)
        && !(event->modifiers() & ~Qt::KeypadModifier) && !event->isAutoRepeat()) {
        event->accept();
        Q_EMIT clicked();
        return;
    }
    QWidget::keyPressEvent(event);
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
