#include "BarSwitch.h"

#include "PanelColors.h"

#include <QPainter>
#include <QSignalBlocker>

BarSwitch::BarSwitch(QWidget* parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void BarSwitch::setColorScheme(ColorScheme scheme)
{
    m_colorScheme = scheme;
    update();
}

void BarSwitch::showValue(bool on)
{
    const QSignalBlocker blocker(this);
    setChecked(on);
    update();
}

QSize BarSwitch::sizeHint() const
{
    return {26, 15};
}

void BarSwitch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool dark = m_colorScheme == ColorScheme::dark;
    QColor trackColor = isChecked()
        ? PanelColors::accent()
        : (dark ? QColor::fromRgbF(1, 1, 1, 0.18f) : QColor::fromRgbF(0, 0, 0, 0.14f));
    if (!isEnabled())
        trackColor.setAlphaF(trackColor.alphaF() * 0.5f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(trackColor);
    painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    const double knob = track.height() - 2;
    const double x = isChecked() ? track.right() - 1 - knob : track.left() + 1;
    painter.setBrush(QColor::fromRgbF(1, 1, 1, 0.98f));
    painter.setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.12f), 0.5));
    painter.drawEllipse(QRectF(x, track.top() + 1, knob, knob));
    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(PanelColors::accent(), 1.5));
        painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    }
}
