#include "SliderMapping.h"

#include <algorithm>
#include <cmath>

namespace SliderMapping {

namespace {

// The largest frame width the pixel slider writes, whatever its range says.
constexpr int pixelCap = 1500;
// Below this the bevel-style curve writes 0.
constexpr double bevelFloor = 0.05;

// A logarithmic scale needs a positive, increasing range; any other leaves the handle at the
// start and writes the lower end instead of computing with an infinite or undefined span.
bool hasLogScale(double lo, double hi)
{
    return lo > 0 && hi > lo && std::isfinite(hi);
}

// The share of the logarithmic scale that `value` lies at.
double logShare(double value, double lo, double hi)
{
    if (!hasLogScale(lo, hi))
        return 0;
    return (std::log(std::max(value, lo)) - std::log(lo)) / (std::log(hi) - std::log(lo));
}

// The value at `share` of the logarithmic scale.
double logValue(double share, double lo, double hi)
{
    if (!hasLogScale(lo, hi))
        return lo;
    return std::exp(std::log(lo) + (std::log(hi) - std::log(lo)) * share);
}

double zoned(double share, double zeroZone)
{
    return zeroZone + (1 - zeroZone) * share;
}

double unzoned(double position, double zeroZone)
{
    return (position - zeroZone) / (1 - zeroZone);
}

} // namespace

double logPixelPosition(double pixels, double minPixel, double maxPixel, double zeroZone)
{
    if (!(pixels >= 1)) // NaN included: nothing to show but the start
        return 0;
    return zoned(logShare(pixels, minPixel, maxPixel), zeroZone);
}

int logPixelValue(double position, double minPixel, double maxPixel, double zeroZone)
{
    if (position <= zeroZone)
        return 0;
    const double raw = logValue(unzoned(position, zeroZone), minPixel, maxPixel);
    const long n = std::lround(std::min(raw, double(pixelCap)));
    if (n < 1)
        return 0;
    if (n < 20)
        return int(n);
    if (n < 100)
        return int(std::round(n / 10.0) * 10);
    return int(std::round(n / 100.0) * 100);
}

double logPercentPosition(double percent, double minValue, double maxValue, double zeroZone)
{
    if (!(percent > 0))
        return 0;
    return zoned(logShare(percent, minValue, maxValue), zeroZone);
}

double logPercentValue(double position, double minValue, double maxValue, double zeroZone)
{
    if (position <= zeroZone)
        return 0;
    const double raw
        = std::clamp(logValue(unzoned(position, zeroZone), minValue, maxValue), 0.0, std::max(maxValue, 0.0));
    if (raw == 0)
        return 0;
    const double rounded = raw >= 10 ? std::round(raw / 5) * 5 : std::round(raw * 10) / 10;
    // Rounding up to a round figure must not carry the value past a range end that is not one.
    return std::min(rounded, maxValue);
}

double logBevelPosition(double value, double minValue, double maxValue)
{
    if (!(value > 0))
        return 0;
    return logShare(value, minValue, maxValue);
}

double logBevelValue(double position, double minValue, double maxValue)
{
    const double raw = logValue(position, minValue, maxValue);
    if (raw < bevelFloor)
        return 0;
    return std::min(raw, maxValue);
}

double cornerPercentValue(double trackValue, double minValue, double maxValue, double step)
{
    const double clamped = std::clamp(trackValue, minValue, std::max(minValue, maxValue));
    if (!(step > 0))
        return clamped;
    return std::round(clamped / step) * step;
}

} // namespace SliderMapping
