#pragma once
// The panels' motion: the curves they move along and one switch that turns every animation off, so
// tests (and a user who asked for less motion) see the end states at once.

#include <QEasingCurve>
#include <QVariant>

class QObject;
class QVariantAnimation;

namespace Animations {

// On by default. Off, every animation started through this file jumps to its end value.
bool enabled();
void setEnabled(bool on);

QEasingCurve easeInOut();
QEasingCurve easeOut();
QEasingCurve easeIn();

// A spring as a damped oscillator that settles on its target: `response` is the period of the
// undamped oscillation in seconds, `dampingFraction` 1 is critically damped, below 1 it overshoots.
class Spring
{
public:
    Spring(double response, double dampingFraction);
    // The fraction of the way from start to target after `seconds`; 0 at the start, 1 once settled.
    double progressAt(double seconds) const;
    // How long it takes to come within a thousandth of the target and stay there.
    double settleSeconds() const;

private:
    double m_angularFrequency;
    double m_dampingFraction;
};

// Moves `target`'s `property` to `end` over `seconds` along `curve`, or sets it at once while
// animations are off or the duration is zero. The animation is owned by the target and deletes
// itself when it ends; a new animation of the same property replaces a running one.
QVariantAnimation* animate(
    QObject* target, const char* property, const QVariant& end, double seconds, const QEasingCurve& curve);
// The same along a spring, for as long as the spring takes to settle.
QVariantAnimation* animate(QObject* target, const char* property, const QVariant& end, const Spring& spring);

} // namespace Animations
