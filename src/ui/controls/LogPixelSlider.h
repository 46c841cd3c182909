#pragma once
// The frame width in pixels: a zero zone at the left end, then a logarithmic track from `minPixel`
// to `maxPixel` that writes whole, round pixel counts (values are whole numbers).

#include "MappedSlider.h"

class LogPixelSlider : public MappedSlider
{
    Q_OBJECT
public:
    LogPixelSlider(double minPixel, double maxPixel, double zeroZone, QWidget* parent = nullptr);
};
