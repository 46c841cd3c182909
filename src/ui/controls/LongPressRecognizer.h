#pragma once
// A press held on a control for a while, told apart from a click. Armed by a press, it fires once,
// on the application's clock, while the press is still held; a pointer that moves more than the
// slop away from where the press began turns the press back into a plain one. A control that
// takes no slop fires however far the pointer has gone. What a release or a hold then does (a tap,
// a flash, a saved slot) stays with the control.

#include "ScheduledStep.h"

#include <QPointF>

#include <functional>
#include <optional>

class LongPressRecognizer
{
public:
    // `owner` is the control: no check fires after it is gone. `slop` is the farthest (in pixels,
    // measured straight) the pointer may move and still make a long press; none means any distance.
    LongPressRecognizer(
        QObject* owner, double seconds, std::optional<double> slop, std::function<void()> onLongPress);

    // A press at `at` begins and arms the check, in place of any press still under way.
    void press(const QPointF& at);
    // The pointer moved to `at` during the press.
    void move(const QPointF& at);
    // The press ends, wherever the pointer is. True when the long press fired during it: its
    // release is then no click.
    bool release();

    // From a press to its release.
    bool isPressed() const { return m_isPressed; }
    // The check is armed and has neither fired nor been moved off.
    bool isArmed() const { return m_check.isPending(); }
    // The long press fired during the current (or, after the release, the last) press.
    bool hasFired() const { return m_hasFired; }

    // Whether a pointer `moved` away from the press still counts as holding still.
    static bool withinSlop(const QPointF& moved, std::optional<double> slop);

private:
    void fire();

    double m_seconds;
    std::optional<double> m_slop;
    std::function<void()> m_onLongPress;
    bool m_isPressed = false;
    bool m_hasFired = false;
    QPointF m_pressAt;
    ScheduledStep m_check;
};
