/*
 * A press schedules one check; a release or a move beyond the slop cancels it. If the check runs
 * first, it sets the flag that release() returns.
 */
#include "LongPressRecognizer.h"

#include <cmath>

LongPressRecognizer::LongPressRecognizer(
    QObject* owner, double seconds, std::optional<double> slop, std::function<void()> onLongPress)
    : m_seconds(seconds)
    , m_slop(slop)
    , m_onLongPress(std::move(onLongPress))
    , m_check(owner)
{
}

void LongPressRecognizer::press(const QPointF& at)
{
    m_isPressed = true;
    m_hasFired = false;
    m_pressAt = at;
    m_check.schedule(m_seconds, [this] { fire(); });
}

void LongPressRecognizer::move(const QPointF& at)
{
    // After a cancel nothing is pending, so moving back within the slop does not arm the check
    // again.
    if (m_check.isPending() && !withinSlop(at - m_pressAt, m_slop))
        m_check.cancel();
}

bool LongPressRecognizer::release()
{
    m_check.cancel();
    m_isPressed = false;
    return m_hasFired;
}

bool LongPressRecognizer::withinSlop(const QPointF& moved, std::optional<double> slop)
{
    // Exact distances: a pointer 9.6 pixels away has not moved 10, nor one 10.4 pixels away only 10.
    return !slop || std::hypot(moved.x(), moved.y()) <= *slop;
}

void LongPressRecognizer::fire()
{
    // Set before the callback runs, so code called from it already sees hasFired() as true.
    m_hasFired = true;
    m_onLongPress();
}
