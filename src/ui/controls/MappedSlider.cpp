/*
 * Translates between a value and an integer track through a pair of mapping functions. Values set
 * from outside go through showPosition(), which raises a flag so that the track's change signal is
 * ignored; movements by the user or moveTo() reach trackMoved(), which stores the mapped value and
 * emits it.
 */
#include "MappedSlider.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QSlider>

#include <cmath>

namespace {

// The track's resolution: fine enough that a drag over the widest panel moves the value by less
// than a pixel's worth of the curve.
constexpr int trackSteps = 10000;

} // namespace

MappedSlider::MappedSlider(Mapping mapping, double keyStep, QWidget* parent)
    : QWidget(parent)
    , m_mapping(std::move(mapping))
    , m_track(new QSlider(Qt::Horizontal, this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_track);
    m_track->setRange(0, trackSteps);
    // A share of 0.01 gives 100 of the 10000 steps; the floor of 1 keeps the arrow keys working
    // for very small shares.
    m_track->setSingleStep(std::max(1, int(std::lround(keyStep * trackSteps))));
    m_track->setPageStep(trackSteps / 10);
    setFocusProxy(m_track);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_track, &QSlider::valueChanged, this, &MappedSlider::trackMoved);
    showPosition(m_mapping.toPosition(m_value));
}

void MappedSlider::setValue(double value)
{
    if (value == m_value)
        return;
    m_value = value;
    showPosition(m_mapping.toPosition(value));
}

double MappedSlider::position() const
{
    return double(m_track->value()) / trackSteps;
}

void MappedSlider::moveTo(double position)
{
    // The showing flag stays down here, so the change is written and emitted like a drag.
    m_track->setValue(int(std::lround(std::clamp(position, 0.0, 1.0) * trackSteps)));
}

void MappedSlider::setAccessibleLabel(const QString& name)
{
    setAccessibleName(name);
    m_track->setAccessibleName(name);
}

bool MappedSlider::event(QEvent* event)
{
    // The pointer rests on the track, so the track shows the slider's tooltip.
    if (event->type() == QEvent::ToolTipChange)
        m_track->setToolTip(toolTip());
    return QWidget::event(event);
}

void MappedSlider::showPosition(double position)
{
    // Clamping would let NaN through, and NaN has no integer step, so a position that is not
    // finite goes to the left end.
    const double shown = std::isfinite(position) ? std::clamp(position, 0.0, 1.0) : 0.0;
    m_showing = true;
    m_track->setValue(int(std::lround(shown * trackSteps)));
    m_showing = false;
}

void MappedSlider::trackMoved(int steps)
{
    if (m_showing)
        return;
    const double value = m_mapping.toValue(double(steps) / trackSteps);
    if (value == m_value)
        return;
    // Stored before the signal, so a listener that hands the same value back to setValue() leaves
    // the handle alone.
    m_value = value;
    Q_EMIT valueEdited(value);
}
