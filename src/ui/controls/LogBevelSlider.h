#pragma once
// A logarithmic track from `minValue` to `maxValue` without a zero zone or rounding: the bevel
// depth, and under its other name the shadow's offset and blur.

#include "MappedSlider.h"

class LogBevelSlider : public MappedSlider
{
    Q_OBJECT
public:
    LogBevelSlider(double minValue, double maxValue, QWidget* parent = nullptr);
};
