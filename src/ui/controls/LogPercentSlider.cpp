/*
 * Gives the base slider two percent conversions built on the same limits and zero zone, so they
 * stay a matching pair.
 */
#include "LogPercentSlider.h"

#include "SliderMapping.h"

LogPercentSlider::LogPercentSlider(double minValue, double maxValue, double zeroZone, QWidget* parent)
    : MappedSlider(
        {[=](double v) { return SliderMapping::logPercentPosition(v, minValue, maxValue, zeroZone); },
            [=](double p) { return SliderMapping::logPercentValue(p, minValue, maxValue, zeroZone); }},
        0.01, parent)
{
}
