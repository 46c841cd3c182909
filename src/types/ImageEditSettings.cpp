/*
 * Brings adjustment values back into their slider ranges through one scalar helper, which the look
 * table's real fields share.
 */
#include "ImageEditSettings.h"

#include <cmath>

double clampedReal(double value, double lower, double upper)
{
    // NaN compares false with both bounds, so without its own test it would reach the last return
    // unchanged.
    if (std::isnan(value) || value < lower)
        return lower;
    if (value > upper)
        return upper;
    return value;
}

const ImageEditSettings& ImageEditSettings::neutral()
{
    static const ImageEditSettings settings;
    return settings;
}

ImageEditSettings ImageEditSettings::clamped() const
{
    // The copy carries over the black-and-white switch and preset, which have no range. A NaN
    // exposure ends at -2.5, not at the neutral 0.
    ImageEditSettings result = *this;
    result.temperature = clampedReal(temperature, -40, 40);
    result.tint = clampedReal(tint, -40, 40);
    result.exposure = clampedReal(exposure, -2.5, 2.5);
    result.contrast = clampedReal(contrast, -40, 40);
    result.highlights = clampedReal(highlights, -80, 80);
    result.shadows = clampedReal(shadows, -80, 80);
    result.saturation = clampedReal(saturation, -100, 100);
    result.clarity = clampedReal(clarity, -60, 60);
    result.vignette = clampedReal(vignette, -100, 100);
    result.channelMixRed = clampedReal(channelMixRed, -100, 100);
    result.channelMixYellow = clampedReal(channelMixYellow, -100, 100);
    result.channelMixGreen = clampedReal(channelMixGreen, -100, 100);
    result.channelMixBlue = clampedReal(channelMixBlue, -100, 100);
    // Writing through the result's list detaches it from the shared data, so this object's points
    // stay unchanged.
    for (ToneCurvePoint& point : result.toneCurvePoints) {
        point.x = clampedReal(point.x, 0, 1);
        point.y = clampedReal(point.y, 0, 1);
    }
    return result;
}
