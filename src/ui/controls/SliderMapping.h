#pragma once
// How the look sliders translate between the handle's place on the track (0 at the left end, 1 at
// the right) and the value they edit. The logarithmic ones give small widths, radii and offsets most
// of the travel and round what they write to figures a person would type.

namespace SliderMapping {

// Frame width in whole pixels: a zero zone at the left end of `zeroZone` of the travel, then a
// logarithmic scale from `minPixel` to `maxPixel`. Values below 1 sit at 0; values above the range
// give a place beyond 1, which the track shows at its end.
double logPixelPosition(double pixels, double minPixel, double maxPixel, double zeroZone);
// 0 inside the zero zone; else 1...19 as they come, 20...99 to tens, above to hundreds, at most 1500.
int logPixelValue(double position, double minPixel, double maxPixel, double zeroZone);

// Frame width in percent: the same curve on a real value.
double logPercentPosition(double percent, double minValue, double maxValue, double zeroZone);
// 0 inside the zero zone; else at most `maxValue`, to fives from 10 up and to tenths below.
double logPercentValue(double position, double minValue, double maxValue, double zeroZone);

// Bevel depth, shadow offset and blur: the logarithmic scale without a zero zone or rounding.
double logBevelPosition(double value, double minValue, double maxValue);
// At most `maxValue`; 0 only where the curve falls below 0.05, so a range from 0.05 up never writes 0.
double logBevelValue(double position, double minValue, double maxValue);

// Corner radius: linear over [minValue, maxValue], written in whole multiples of `step`.
double cornerPercentValue(double trackValue, double minValue, double maxValue, double step);

} // namespace SliderMapping
