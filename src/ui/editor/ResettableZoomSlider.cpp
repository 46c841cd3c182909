/*
 * Keeps a real zoom value beside the integer position of a QSlider. Values from the owner set the
 * position under m_settingPosition, so positionChanged ignores them; a position changed by mouse,
 * keys or a screen reader is turned back into a value, stored and handed to onValueChanged.
 */
#include "ResettableZoomSlider.h"

#include "RealSliderAccessible.h"

#include <QMouseEvent>

#include <algorithm>
#include <cmath>

ResettableZoomSlider::ResettableZoomSlider(QWidget* parent)
    : QSlider(Qt::Horizontal, parent)
{
    RealSliderAccessible::describeEveryWidgetOfClass("ResettableZoomSlider");
    QSlider::setRange(0, steps);
    setSingleStep(steps / 100);
    setPageStep(steps / 10);
    setTracking(true);
    setTickPosition(QSlider::NoTicks);
    setFocusPolicy(Qt::StrongFocus);
    // The same word in every language.
    setAccessibleName(QStringLiteral("Zoom"));
    connect(this, &QSlider::valueChanged, this, [this](int position) { positionChanged(position); });
}

void ResettableZoomSlider::setRange(double lower, double upper)
{
    m_lower = lower;
    m_upper = std::max(upper, lower);
    // The value itself stays, even outside the new range; only the knob is placed anew, without a
    // report.
    m_settingPosition = true;
    setValue(positionFor(m_value));
    m_settingPosition = false;
}

int ResettableZoomSlider::positionFor(double value) const
{
    const double span = m_upper - m_lower;
    // Written as a negation so that a NaN span ends here as well as an empty range.
    if (!(span > 0))
        return 0;
    return int(std::lround(std::clamp((value - m_lower) / span, 0.0, 1.0) * steps));
}

void ResettableZoomSlider::setZoomValue(double value)
{
    if (std::abs(m_value - value) <= 0.0001)
        return;
    m_value = value;
    m_settingPosition = true;
    setValue(positionFor(value));
    m_settingPosition = false;
}

double ResettableZoomSlider::zoomValue() const
{
    return m_value;
}

void ResettableZoomSlider::setValueText(const QString& text)
{
    m_valueText = text;
}

double ResettableZoomSlider::realStep() const
{
    return (m_upper - m_lower) * singleStep() / steps;
}

void ResettableZoomSlider::moveToRealValue(double value)
{
    // m_settingPosition stays false, so the move is reported like a drag; the value stored is that
    // of the nearest of the slider's positions, not the exact one asked for.
    if (std::isfinite(value))
        setValue(positionFor(value));
}

void ResettableZoomSlider::positionChanged(int position)
{
    if (m_settingPosition)
        return;
    // Position 2500 in a range of 0 to 4 gives 1.
    const double value
        = std::clamp(m_lower + (m_upper - m_lower) * double(position) / steps, m_lower, m_upper);
    if (std::abs(m_value - value) <= 0.0001)
        return;
    // Stored before the call, so an owner that writes the value back through setZoomValue changes
    // nothing.
    m_value = value;
    if (onValueChanged)
        onValueChanged(value);
}

void ResettableZoomSlider::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second click would move the knob to where it landed; it only runs the action.
    if (event->button() == Qt::LeftButton && onDoubleClick) {
        onDoubleClick();
        event->accept();
        return;
    }
    QSlider::mouseDoubleClickEvent(event);
}
