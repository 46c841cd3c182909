/*
 * Wraps a track in a row widget and keeps two values apart: the row's own, changed only through
 * setValue, and the knob's, held by the track. User moves arrive as the track's action and leave
 * as valueEdited; the owner answers with setValue, which moves the knob without an action, so no
 * loop arises.
 */
#include "ResettableSlider.h"

#include "Animations.h"
#include "ResettableSliderTrack.h"

#include <QHBoxLayout>

#include <algorithm>
#include <cmath>

ResettableSlider::ResettableSlider(QWidget* parent)
    : QWidget(parent)
    , m_slider(new ResettableSliderTrack(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_slider);
    setFocusProxy(m_slider);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_slider->setRange(m_lowerBound, m_upperBound);
    m_slider->setDoubleValue(m_value);
    m_slider->doubleClickAction = [this] { Q_EMIT doubleClicked(); };
    connect(m_slider, &ResettableSliderTrack::action, this, &ResettableSlider::sliderMoved);
}

void ResettableSlider::setRange(double lowerBound, double upperBound)
{
    m_lowerBound = lowerBound;
    // An inverted range collapses onto its lower bound.
    m_upperBound = std::max(lowerBound, upperBound);
    m_slider->setRange(m_lowerBound, m_upperBound);
}

void ResettableSlider::setValue(double value)
{
    m_value = value;
    if (std::abs(m_slider->doubleValue() - value) <= 1e-4)
        return;
    if (m_slider->isUserInteracting())
        m_slider->setDoubleValue(value);
    else
        Animations::animate(m_slider, "doubleValue", value, 0.16, Animations::easeInOut());
}

void ResettableSlider::setAccessibleLabel(const QString& name)
{
    setAccessibleName(name);
    m_slider->setAccessibleName(name);
}

void ResettableSlider::sliderMoved()
{
    const double value = std::min(std::max(m_slider->doubleValue(), m_lowerBound), m_upperBound);
    // m_value is not written here; until the owner calls setValue, further moves are still
    // compared with the old value.
    if (std::abs(value - m_value) > 1e-4)
        Q_EMIT valueEdited(value);
}
