#pragma once
// A linear track over `minValue`...`maxValue` that writes whatever value the handle lands on,
// unrounded: the owner rounds, as the shadow's fields and the output settings each do their own way.

#include "MappedSlider.h"

class ContinuousSlider : public MappedSlider
{
    Q_OBJECT
public:
    ContinuousSlider(double minValue, double maxValue, QWidget* parent = nullptr);
};
