/*
 * Maps a real value onto an integer QSlider of 10000 steps. m_doubleValue is the exact value and
 * the knob position is derived from it; a move by mouse or keys runs the other way, from
 * valueChanged through trackMoved into m_doubleValue and out as action. The m_showing flag tells
 * the two directions apart. The arrow key's step depends on the range, so it is worked out again
 * when either changes.
 */
#include "ResettableSliderTrack.h"

#include "RealSliderAccessible.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QProxyStyle>

#include <algorithm>
#include <cmath>

namespace {

// Fine enough that one step of the track is far below the finest rounding of any row.
constexpr int trackSteps = 10000;

// The application's style, but a left click on the track jumps the knob to it rather than paging.
class JumpToClickStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
        QStyleHintReturn* returned) const override
    {
        if (hint == QStyle::SH_Slider_AbsoluteSetButtons)
            return Qt::LeftButton;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

// One style serves all tracks: setStyle does not take ownership, so the application object is made
// its parent instead.
QStyle* jumpToClickStyle()
{
    static QStyle* style = [] {
        auto* created = new JumpToClickStyle;
        created->setParent(qApp);
        return created;
    }();
    return style;
}

} // namespace

ResettableSliderTrack::ResettableSliderTrack(QWidget* parent)
    : QSlider(Qt::Horizontal, parent)
{
    RealSliderAccessible::describeEveryWidgetOfClass("ResettableSliderTrack");
    setStyle(jumpToClickStyle());
    QSlider::setRange(0, trackSteps);
    applyKeyStep();
    setPageStep(trackSteps / 10);
    setTickPosition(QSlider::NoTicks);
    setTracking(true);
    connect(this, &QSlider::valueChanged, this, &ResettableSliderTrack::trackMoved);
    showDoubleValue();
}

void ResettableSliderTrack::setRange(double minValue, double maxValue)
{
    if (minValue == m_minValue && maxValue == m_maxValue)
        return;
    m_minValue = minValue;
    m_maxValue = std::max(minValue, maxValue);
    applyKeyStep();
    showDoubleValue();
}

void ResettableSliderTrack::setKeyStep(double step)
{
    m_keyStep = std::isfinite(step) ? std::max(0.0, step) : 0.0;
    applyKeyStep();
}

// Turns the key step into track steps, at least 1 so the arrow keys still move the knob. A key
// step of 0.02 over -2.5 to 2.5 gives 0.02 / 5 * 10000 = 40; with no key step or an empty range it
// is 50.
void ResettableSliderTrack::applyKeyStep()
{
    const double span = m_maxValue - m_minValue;
    if (m_keyStep > 0 && span > 0)
        setSingleStep(std::max(1, int(std::lround(m_keyStep / span * trackSteps))));
    else
        setSingleStep(trackSteps / 200);
}

double ResettableSliderTrack::realStep() const
{
    return m_keyStep > 0 ? m_keyStep : (m_maxValue - m_minValue) * singleStep() / trackSteps;
}

QString ResettableSliderTrack::shownValueText() const
{
    return valueText ? valueText(m_doubleValue) : QString::number(m_doubleValue);
}

void ResettableSliderTrack::moveToRealValue(double value)
{
    if (!std::isfinite(value))
        return;
    // The exact value is kept, not that of the nearest track step. showDoubleValue keeps
    // trackMoved quiet, so the action has to be sent here.
    m_doubleValue = std::clamp(value, m_minValue, m_maxValue);
    showDoubleValue();
    Q_EMIT action();
}

void ResettableSliderTrack::setDoubleValue(double value)
{
    // A finite value outside the range is kept as it is; only the knob stops at the end.
    m_doubleValue = std::isfinite(value) ? value : m_minValue;
    showDoubleValue();
}

void ResettableSliderTrack::mousePressEvent(QMouseEvent* event)
{
    // A value gliding in from elsewhere gives way to the hand.
    const auto animations = findChildren<QPropertyAnimation*>(Qt::FindDirectChildrenOnly);
    for (QPropertyAnimation* animation : animations) {
        if (animation->propertyName() == "doubleValue")
            animation->stop();
    }
    // Set before the base class handles the press: that may jump the knob and send the action at
    // once, and the owner's write-back must already find a drag in progress to snap instead of
    // glide.
    m_isUserInteracting = true;
    QSlider::mousePressEvent(event);
}

void ResettableSliderTrack::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second click of a double-click never reaches the track, so it never moves the knob.
    event->accept();
    if (doubleClickAction)
        doubleClickAction();
}

void ResettableSliderTrack::mouseReleaseEvent(QMouseEvent* event)
{
    QSlider::mouseReleaseEvent(event);
    m_isUserInteracting = false;
}

void ResettableSliderTrack::showDoubleValue()
{
    const double span = m_maxValue - m_minValue;
    const double fraction = span > 0 ? std::clamp((m_doubleValue - m_minValue) / span, 0.0, 1.0) : 0.0;
    // setValue emits valueChanged at once; without the flag trackMoved would overwrite the exact
    // value with the rounded one and report a user move.
    m_showing = true;
    setValue(int(std::lround(fraction * trackSteps)));
    m_showing = false;
}

void ResettableSliderTrack::trackMoved(int steps)
{
    if (m_showing)
        return;
    m_doubleValue = m_minValue + (m_maxValue - m_minValue) * double(steps) / trackSteps;
    Q_EMIT action();
}
