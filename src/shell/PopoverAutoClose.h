#pragma once
// When the popover closes by itself: on losing activation, unless auto close is off, a dialog or
// panel has suspended it, a suspension ended less than 0.22 s ago, or activation went to one of the
// application's own dialogs. A loss of activation that comes with a mouse button held is decided
// at the release instead: a press in another application's window takes activation before a click
// can be told from the start of a drag, and a drag of files toward the popover must find it open.
// Also reads a tray click against that: the click that took activation away from the popover has
// already closed it and must not open it again.

#include "Clock.h"

class PopoverAutoClose
{
public:
    // After the last suspension ends, the click that dismissed the dialog must not count.
    static constexpr Clock::Duration resumeGrace = seconds(0.22);
    // A tray click this soon after the popover closed by losing activation was that same click.
    static constexpr Clock::Duration trayClickAfterCloseWindow = seconds(0.3);
    // Two tray clicks this close together are one: the second is ignored.
    static constexpr Clock::Duration toggleDebounce = seconds(0.18);

    // How the popover behaves: closing when it loses activation, or only when asked.
    enum class Behavior { applicationDefined, semitransient };

    int suspendCount() const { return m_suspendCount; }
    Clock::TimePoint suppressOutsideCloseUntil() const { return m_suppressOutsideCloseUntil; }

    // "suspendPopoverAutoClose" and "colorPanelDidOpen" (which has no matching resume).
    void suspend() { ++m_suspendCount; }
    // "resumePopoverAutoClose": one fewer, never below zero; at zero the grace starts.
    void resume(Clock::TimePoint now);
    // Opening the popover forgets every outstanding suspension.
    void reset() { m_suspendCount = 0; }

    Behavior behavior(bool autoCloseEnabled) const;
    // Whether losing activation closes the shown popover now.
    bool closesOnDeactivation(Clock::TimePoint now, bool autoCloseEnabled, bool activatedOwnDialog) const;
    // Whether the release of the button that was held when the popover lost activation closes it
    // now: not when the pointer came up over the popover, where the drag's files were dropped.
    bool closesOnRelease(
        Clock::TimePoint now, bool autoCloseEnabled, bool activatedOwnDialog, bool releasedOverPopover) const;
    void noteClosedOnDeactivation(Clock::TimePoint now) { m_lastDeactivationClose = now; }

    // A tray click at `now`: false when it is the debounced second of a pair; otherwise it is
    // taken and the toggle time moves on.
    bool acceptToggle(Clock::TimePoint now);
    // Whether the tray click at `now` is the one that just closed the popover by taking activation.
    bool isClickThatClosedPopover(Clock::TimePoint now) const;

private:
    int m_suspendCount = 0;
    Clock::TimePoint m_suppressOutsideCloseUntil = Clock::distantPast();
    Clock::TimePoint m_lastDeactivationClose = Clock::distantPast();
    Clock::TimePoint m_lastToggleTimestamp = Clock::distantPast();
};
