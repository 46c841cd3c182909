/*
 * Computes zoom factors from image, viewport and slider measures, as plain functions without
 * shared state. imageFitZoomScale gives the fit scale that the zoom and slider functions take.
 * Both slider functions use the same range, so reading a position and writing one keep to the same
 * limits.
 */
#include "ImageEditZoom.h"

#include <algorithm>
#include <cmath>

namespace ImageEditZoom {

QSizeF imagePoints(const QSizeF& pixels, double displayScale)
{
    const double divisor = std::max(displayScale, 1.0);
    return QSizeF(pixels.width() / divisor, pixels.height() / divisor);
}

double imageFitZoomScale(const QSize& imagePixels, const QSizeF& viewport, double displayScale)
{
    // Written as a negated test so that a NaN viewport side also ends in 1 instead of reaching the
    // divisions.
    if (!(imagePixels.width() > 0 && imagePixels.height() > 0 && viewport.width() > 0
            && viewport.height() > 0))
        return 1;
    const QSizeF points = imagePoints(QSizeF(imagePixels), displayScale);
    // 3000 x 2000 pixels at display scale 2 are 1500 x 1000 points; a 750 x 600 viewport gives 0.5
    // and 0.6, so 0.5 fits both sides.
    const double widthRatio = viewport.width() / points.width();
    const double heightRatio = viewport.height() / points.height();
    return heightRatio < widthRatio ? heightRatio : widthRatio;
}

int effectiveZoomPercent(double fitScale, double zoom)
{
    return int(std::round(fitScale * zoom * 100));
}

double pixelPerfectZoom(double fitScale)
{
    return fitScale < 0.0001 ? 10000 : 1 / fitScale;
}

double toggledFitAndPixelPerfectZoom(double fitScale, double zoom)
{
    if (std::abs(fitScale * zoom - 1) < 0.03)
        return 1;
    return 1 / std::max(fitScale, 0.0001);
}

SliderRange sliderRange(double fitScale)
{
    SliderRange range;
    range.lower = std::min(fitScale, 4.0);
    range.upper = std::max(4.0, range.lower);
    return range;
}

double sliderValue(double fitScale, double zoom)
{
    const SliderRange range = sliderRange(fitScale);
    return std::clamp(fitScale * zoom, range.lower, range.upper);
}

SliderWrite sliderWrite(double value, double fitScale, double oldZoom, const QSizeF& panOffset)
{
    const SliderRange range = sliderRange(fitScale);
    const double fit = std::max(fitScale, 0.0001);
    // With fit 0.5 and old zoom 1, value 1 gives zoom 2 and doubles the pan. With fit 6 the cap
    // rises from 4 / 6 to 1, so the zoom stays at fit.
    const double relative = std::min(value / fit, std::max(range.upper / fit, 1.0));
    SliderWrite write;
    write.zoom = std::max(relative, 1.0);
    const double ratio = write.zoom / std::max(oldZoom, 0.0001);
    write.panOffset = QSizeF(panOffset.width() * ratio, panOffset.height() * ratio);
    return write;
}

} // namespace ImageEditZoom
