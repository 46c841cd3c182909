// The drop shadow: the framed photo inside its outermost ring casts a soft shadow onto that ring and
// onto the canvas around it.

#include "BorderProcessor+Rings.h"
#include "BorderProcessor+RingsGeometry.h"
#include "BorderProcessor+RingsPainting.h"
#include "ProcessorError.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace BorderStages {

using namespace Painting;

namespace {

// A painter's shadow blur is about twice the standard deviation of the Gaussian it spreads with.
constexpr double shadowBlurPerSigma = 2.0;

struct Caster
{
    QPainterPath outline;
    QRect bounds; // the outline's bounding rectangle, in whole pixels
    int cornerExtent = 0; // how far the shaped corners reach into `bounds`
};

// The outer edge of the innermost ring as it was drawn (the photo's edge with one ring), on the canvas.
Caster casterOutline(
    const QRect& content, const QList<ResolvedLayer>& layers, const BorderConfiguration& configuration)
{
    const RingFrame frame = RingFrame::of(content.width(), content.height(), layers);
    const int b = layers.size() >= 2 ? frame.ring1 : frame.ring0;
    Caster caster;
    caster.bounds = content.adjusted(b, b, -b, -b);
    const QRectF k(caster.bounds);
    const bool twoRings = layers.size() >= 2;
    const bool photoLargeEnough = frame.photoWidth > 2 && frame.photoHeight > 2;
    const bool rounded = configuration.roundedCornersEnabled
        && !(configuration.roundedCornersOuterBorderStraight && twoRings
            && !configuration.beveledCornersEnabled);
    // A zero percent leaves the corners square when they are drawn, so the shadow keeps them square too.
    if (rounded && photoLargeEnough && configuration.cornerRadiusPercent > 0) {
        const int r = frame.cornerRadius(configuration.cornerRadiusPercent);
        const int radius = twoRings ? std::min(r + frame.ring0, frame.innerShorterHalf()) : r;
        caster.outline.addRoundedRect(k, radius, radius);
        caster.cornerExtent = radius + 2;
        return caster;
    }
    if (!rounded && configuration.beveledCornersEnabled && photoLargeEnough
        && configuration.bevelDepthPercent > 0) {
        const int c = frame.bevelCut(configuration.bevelDepthPercent);
        const int cut = twoRings ? frame.ring0OuterCut(c) : c;
        caster.outline = makeOctagonPath(QRectF(content), b, cut);
        caster.cornerExtent = cut + 2;
        return caster;
    }
    caster.outline.addRect(k);
    return caster;
}

} // namespace

EngineImage applyShadowIfNeeded(const EngineImage& canvas, const QRect& contentRect,
    const QList<ResolvedLayer>& resolvedLayers, const BorderConfiguration& configuration)
{
    if (!configuration.shadowEnabled || !(configuration.shadowOpacityPercent > 0) || resolvedLayers.isEmpty())
        return canvas;
    const double side = std::max(1, std::min(contentRect.width(), contentRect.height()));
    const double blur = std::max(0.0, configuration.shadowBlurPercent) * side / 100.0;
    const double offset = std::max(0.0, configuration.shadowOffsetPercent) * side / 100.0;
    if (!(blur > 0.01) && !(offset > 0.01))
        return canvas;
    const double opacity = std::min(configuration.shadowOpacityPercent / 100.0, 1.0);
    const double alpha = 1.0 - std::pow(1.0 - opacity, 1.35);
    const double angle = std::clamp(configuration.shadowAngleDegrees, 0.0, 360.0) * std::numbers::pi / 180.0;
    // 0 degrees casts to the right, 90 degrees downwards on screen (y grows downwards here).
    const QPointF shift(std::cos(angle) * offset, std::sin(angle) * offset);

    const Caster caster = casterOutline(contentRect, resolvedLayers, configuration);
    if (caster.bounds.width() <= 2 || caster.bounds.height() <= 2)
        return canvas;

    try {
        const QRect whole(0, 0, canvas.width(), canvas.height());
        const double sigma = blur / shadowBlurPerSigma;
        const int reachX = int(std::ceil(std::abs(shift.x()) + 3.5 * sigma)) + 2;
        const int reachY = int(std::ceil(std::abs(shift.y()) + 3.5 * sigma)) + 2;
        const QRect region = contentRect.adjusted(-reachX, -reachY, reachX, reachY).intersected(whole);
        if (region.isEmpty())
            return canvas;

        const vips::VImage shape
            = shapeMask(caster.outline, caster.bounds, caster.cornerExtent, whole.size());
        const vips::VImage cast = blurredCoverage(shape, sigma, shift, region);
        // Only what falls outside the caster shows: the ring and the background around it.
        const vips::VImage outside = 1.0
            - shape.extract_area(region.x(), region.y(), region.width(), region.height())
                    .cast(VIPS_FORMAT_FLOAT)
                / 255.0;
        // One mask over the whole canvas, empty away from the frame, so the canvas is read once, row by
        // row (a sequentially decoded source allows no second reading).
        const vips::VImage shadowMask = (cast * outside * (alpha * 255.0))
                                            .rint()
                                            .cast(VIPS_FORMAT_UCHAR)
                                            .embed(region.x(), region.y(), whole.width(), whole.height());
        const PixelColor black {{0, 0, 0}, 1.0};
        return {blendColor(canvas.pixels, shadowMask, black, canvas.maxValue()), canvas.workingProfile};
    } catch (const vips::VError&) {
        throw ProcessorError::renderFailed();
    }
}

} // namespace BorderStages
