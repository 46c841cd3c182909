#include "ContinuousSlider.h"

#include <algorithm>

namespace {

// The arrow keys move the handle by a hundredth of the track.
constexpr double keyShare = 0.01;

} // namespace

ContinuousSlider::ContinuousSlider(double minValue, double maxValue, QWidget* parent)
    : MappedSlider(
        {[=](double v) { return maxValue > minValue ? (v - minValue) / (maxValue - minValue) : 0; },
            [=](double p) {
                return maxValue > minValue
                    ? std::clamp(minValue + p * (maxValue - minValue), minValue, maxValue)
                    : minValue;
            }},
        keyShare, parent)
{
}
