#pragma once
// The corner radius: a linear track over `minValue`...`maxValue` that writes whole multiples of
// `step`.

#include "MappedSlider.h"

class CornerPercentSlider : public MappedSlider
{
    Q_OBJECT
public:
    CornerPercentSlider(double minValue, double maxValue, double step, QWidget* parent = nullptr);
};
