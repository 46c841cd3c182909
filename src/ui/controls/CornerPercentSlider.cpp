#include "CornerPercentSlider.h"

#include "SliderMapping.h"

#include <algorithm>

namespace {

// A range given upside down has no length; the track then stands at its one value.
double span(double lo, double hi)
{
    return std::max(hi - lo, 0.0);
}

} // namespace

CornerPercentSlider::CornerPercentSlider(double minValue, double maxValue, double step, QWidget* parent)
    : MappedSlider({[=](double v) {
                        return span(minValue, maxValue) > 0 ? (v - minValue) / span(minValue, maxValue) : 0;
                    },
                       [=](double p) {
                           return SliderMapping::cornerPercentValue(
                               minValue + p * span(minValue, maxValue), minValue, maxValue, step);
                       }},
        span(minValue, maxValue) > 0 && step > 0 ? step / span(minValue, maxValue) : 0.01, parent)
{
}
