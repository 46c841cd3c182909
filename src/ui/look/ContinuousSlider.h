#pragma once
// A linear track over `minValue`...`maxValue` that writes whatever value the handle lands on,
// unrounded: the shadow's opacity and angle, whose fields beside it show the whole numbers.

#include "MappedSlider.h"

class ContinuousSlider : public MappedSlider
{
    Q_OBJECT
public:
    ContinuousSlider(double minValue, double maxValue, QWidget* parent = nullptr);
};
