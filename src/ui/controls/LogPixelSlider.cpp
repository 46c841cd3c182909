/*
 * Gives the base slider two pixel conversions with shared limits; the pixel count is turned into a
 * double because the mapping requires one.
 */
#include "LogPixelSlider.h"

#include "SliderMapping.h"

LogPixelSlider::LogPixelSlider(double minPixel, double maxPixel, double zeroZone, QWidget* parent)
    : MappedSlider(
        {[=](double v) { return SliderMapping::logPixelPosition(v, minPixel, maxPixel, zeroZone); },
            [=](double p) { return double(SliderMapping::logPixelValue(p, minPixel, maxPixel, zeroZone)); }},
        0.01, parent)
{
}
