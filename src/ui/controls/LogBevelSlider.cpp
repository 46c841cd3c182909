/*
 * Gives the base slider two logarithmic conversions that capture the limits by value; an arrow key
 * moves 1% of the track.
 */
#include "LogBevelSlider.h"

#include "SliderMapping.h"

LogBevelSlider::LogBevelSlider(double minValue, double maxValue, QWidget* parent)
    : MappedSlider({[=](double v) { return SliderMapping::logBevelPosition(v, minValue, maxValue); },
                       [=](double p) { return SliderMapping::logBevelValue(p, minValue, maxValue); }},
        0.01, parent)
{
}
