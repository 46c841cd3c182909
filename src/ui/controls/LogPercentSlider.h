#pragma once
// The frame width in percent: a zero zone at the left end, then a logarithmic track from
// `minValue` to `maxValue` that writes fives from 10 up and tenths below.

#include "MappedSlider.h"

class LogPercentSlider : public MappedSlider
{
    Q_OBJECT
public:
    LogPercentSlider(double minValue, double maxValue, double zeroZone, QWidget* parent = nullptr);
};
