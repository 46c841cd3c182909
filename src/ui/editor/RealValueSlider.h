#pragma once
// A slider over a range of reals as a screen reader is told of it: the value in the slider's own
// units and as its owner shows it, the smallest move a user can see, and a move made as the user's.

#include <QString>

class RealValueSlider
{
public:
    virtual ~RealValueSlider() = default;
    virtual double realValue() const = 0;
    virtual double realMinimum() const = 0;
    virtual double realMaximum() const = 0;
    virtual double realStep() const = 0;
    virtual QString shownValueText() const = 0;
    // As if the user had moved the knob there.
    virtual void moveToRealValue(double value) = 0;
};
