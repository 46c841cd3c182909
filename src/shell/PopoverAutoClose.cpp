#include "PopoverAutoClose.h"

void PopoverAutoClose::resume(Clock::TimePoint now)
{
    if (m_suspendCount > 0)
        --m_suspendCount;
    if (m_suspendCount == 0)
        m_suppressOutsideCloseUntil = now + resumeGrace;
}

PopoverAutoClose::Behavior PopoverAutoClose::behavior(bool autoCloseEnabled) const
{
    if (m_suspendCount > 0)
        return Behavior::applicationDefined;
    return autoCloseEnabled ? Behavior::semitransient : Behavior::applicationDefined;
}

bool PopoverAutoClose::closesOnDeactivation(
    Clock::TimePoint now, bool autoCloseEnabled, bool activatedOwnDialog) const
{
    if (behavior(autoCloseEnabled) != Behavior::semitransient)
        return false;
    if (now < m_suppressOutsideCloseUntil)
        return false;
    // An open or save dialog, the colour dialog or an alert of ours works on the panel's behalf.
    return !activatedOwnDialog;
}

bool PopoverAutoClose::closesOnRelease(
    Clock::TimePoint now, bool autoCloseEnabled, bool activatedOwnDialog, bool releasedOverPopover) const
{
    // A suspension that began while the button was held (the drop opened an alert) still counts.
    return !releasedOverPopover && closesOnDeactivation(now, autoCloseEnabled, activatedOwnDialog);
}

bool PopoverAutoClose::acceptToggle(Clock::TimePoint now)
{
    // The distant past is the minimum of the clock: subtracting from it would overflow.
    if (m_lastToggleTimestamp != Clock::distantPast() && now - m_lastToggleTimestamp < toggleDebounce)
        return false;
    m_lastToggleTimestamp = now;
    return true;
}

bool PopoverAutoClose::isClickThatClosedPopover(Clock::TimePoint now) const
{
    return m_lastDeactivationClose != Clock::distantPast() && now >= m_lastDeactivationClose
        && now - m_lastDeactivationClose < trayClickAfterCloseWindow;
}
