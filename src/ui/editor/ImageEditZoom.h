#pragma once
// The editor's zoom. It is stored relative to fit (1 = the whole photo fits the viewport); the fit
// scale is how many points one image point takes when fitted, an image point being a pixel divided
// by the display scale (at least 1). Fit scale x zoom, the effective scale, is what the zoom slider
// and the percentage show: 1 is 100 %, one image pixel per screen pixel.

#include <QSize>
#include <QSizeF>

namespace ImageEditZoom {

// A pixel size in image points: divided by the display scale when that is above 1.
QSizeF imagePoints(const QSizeF& pixels, double displayScale);
// The smaller of the two side ratios; 1 for an empty image or viewport.
double imageFitZoomScale(const QSize& imagePixels, const QSizeF& viewport, double displayScale);
// Fit scale x zoom in percent, halves away from zero.
int effectiveZoomPercent(double fitScale, double zoom);
// The relative zoom of 100 %: 1 / fit, or 10000 for a fit scale below 0.0001.
double pixelPerfectZoom(double fitScale);
// Within 3 % of 100 % goes back to fit, anything else to 100 %.
double toggledFitAndPixelPerfectZoom(double fitScale, double zoom);

// The zoom slider works on the effective scale, from fit (or 4 when fit is above that) to 4 (400 %).
struct SliderRange
{
    double lower = 1;
    double upper = 4;
};
SliderRange sliderRange(double fitScale);
// The slider's position for a zoom: the effective scale, within the range.
double sliderValue(double fitScale, double zoom);
// What moving the slider to an effective scale does: never below fit, and the pan grows and shrinks
// with the zoom.
struct SliderWrite
{
    double zoom = 1;
    QSizeF panOffset {0, 0};
};
SliderWrite sliderWrite(double value, double fitScale, double oldZoom, const QSizeF& panOffset);

} // namespace ImageEditZoom
