/*
 * Moves properties along an easing curve or a spring. Both animate() overloads create an animation
 * and hand it to start(), which stops a running one for the same target and property, then starts
 * the new one or sets the end value directly. For a spring, settleSeconds() fixes the duration and
 * SpringAnimation turns linear progress back into seconds for progressAt(). The returned pointer
 * is null when nothing was animated, and otherwise is valid only until the animation stops and
 * deletes itself.
 */
#include "Animations.h"

#include <QPropertyAnimation>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Animations {

namespace {
bool animationsOn = true;

// The progress of a linear timeline mapped through the spring: a property animation whose easing
// curve cannot carry parameters of its own.
class SpringAnimation : public QPropertyAnimation
{
public:
    SpringAnimation(QObject* target, const QByteArray& property, const Spring& spring)
        : QPropertyAnimation(target, property)
        , m_spring(spring)
    {
        setEasingCurve(QEasingCurve::Linear);
    }

protected:
    QVariant interpolated(const QVariant& from, const QVariant& to, qreal progress) const override
    {
        // Halfway through a 500 ms animation this gives 0.25 s. It needs progress proportional to
        // time, hence the linear easing curve set in the constructor.
        const double seconds = progress * duration() / 1000.0;
        return QPropertyAnimation::interpolated(from, to, m_spring.progressAt(seconds));
    }

private:
    Spring m_spring;
};

// Takes ownership of `animation`: it is either deleted here or given to the target, where the next
// call finds it among the direct children.
QVariantAnimation* start(QObject* target, const char* property, const QVariant& end, int milliseconds,
    QPropertyAnimation* animation)
{
    // A running animation of the same property gives way, so the newest target wins.
    const auto running = target->findChildren<QPropertyAnimation*>(Qt::FindDirectChildrenOnly);
    for (QPropertyAnimation* other : running) {
        if (other != animation && other->targetObject() == target && other->propertyName() == property)
            other->stop(); // deletes it
    }
    if (!animationsOn || milliseconds <= 0) {
        delete animation;
        target->setProperty(property, end);
        return nullptr;
    }
    animation->setParent(target);
    // No start value is set, so Qt starts from the property's current value and a replacement
    // continues from where the stopped animation left it.
    animation->setEndValue(end);
    animation->setDuration(milliseconds);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    return animation;
}
} // namespace

bool enabled()
{
    return animationsOn;
}

void setEnabled(bool on)
{
    animationsOn = on;
}

QEasingCurve easeInOut()
{
    return QEasingCurve(QEasingCurve::InOutQuad);
}

QEasingCurve easeOut()
{
    return QEasingCurve(QEasingCurve::OutQuad);
}

QEasingCurve easeIn()
{
    return QEasingCurve(QEasingCurve::InQuad);
}

// The lower limits keep the frequency finite for a zero response and the decay above zero, without
// which settleSeconds() would divide by zero.
Spring::Spring(double response, double dampingFraction)
    : m_angularFrequency(2 * std::numbers::pi / std::max(response, 1e-3))
    , m_dampingFraction(std::clamp(dampingFraction, 0.05, 1.0))
{
}

double Spring::progressAt(double seconds) const
{
    if (seconds <= 0)
        return 0;
    const double decay = m_dampingFraction * m_angularFrequency;
    // Critical damping needs its own formula: `damped` would be 0 here and the division by it
    // below would fail.
    if (m_dampingFraction >= 1)
        return 1 - std::exp(-decay * seconds) * (1 + m_angularFrequency * seconds);
    const double damped = m_angularFrequency * std::sqrt(1 - m_dampingFraction * m_dampingFraction);
    return 1
        - std::exp(-decay * seconds)
        * (std::cos(damped * seconds) + decay / damped * std::sin(damped * seconds));
}

double Spring::settleSeconds() const
{
    // The envelope e^(-ζωt) (times 1 + ωt when critically damped) falls below a thousandth.
    const double decay = m_dampingFraction * m_angularFrequency;
    // Response 0.5 and damping 0.8 give a decay of about 10.05 and so about 0.69 s. At damping 1
    // the extra factor makes up for the slower 1 + ωt term.
    const double seconds = std::log(1000.0) / decay;
    return m_dampingFraction >= 1 ? seconds * 1.4 : seconds;
}

QVariantAnimation* animate(
    QObject* target, const char* property, const QVariant& end, double seconds, const QEasingCurve& curve)
{
    auto* animation = new QPropertyAnimation(target, property);
    animation->setEasingCurve(curve);
    return start(target, property, end, int(std::lround(seconds * 1000)), animation);
}

QVariantAnimation* animate(QObject* target, const char* property, const QVariant& end, const Spring& spring)
{
    return start(target, property, end, int(std::lround(spring.settleSeconds() * 1000)),
        new SpringAnimation(target, property, spring));
}

} // namespace Animations
