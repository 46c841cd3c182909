/*
 * Turns border settings into pixels: fixes the ring widths, zooms and shifts the photo, wraps it
 * in its rings and shapes its corners. Widths are resolved first, innermost ring first, because
 * the drawing steps take the resolved list. Rings are laid as plain rectangles, and corners are
 * then painted over them in ring colours, so the photo itself is never masked. The corner steps
 * work out where the photo lies from the image size and the ring list, so both must describe the
 * same frame. libvips errors leave the zoom and border stages as a failed render.
 */
#include "BorderProcessor+Rings.h"
#include "BorderProcessor+RingsGeometry.h"
#include "BorderProcessor+RingsPainting.h"
#include "ProcessorError.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace BorderStages {

using namespace Painting;

namespace {

// The corner squares must hold every pixel a shape changes, antialiased edge included.
constexpr int cornerMargin = 2;

// The photo's rounded or beveled corners, painted in the colours of the rings around them.
EngineImage applyInnerCornerRadiusIfNeeded(
    const EngineImage& image, bool enabled, double radiusPercent, const QList<ResolvedLayer>& layers)
{
    // Written as a negated comparison so that a NaN percent also returns the image unchanged.
    if (!enabled || !(radiusPercent > 0) || layers.isEmpty())
        return image;
    const RingFrame frame = RingFrame::of(image.width(), image.height(), layers);
    if (frame.photoWidth < 3 || frame.photoHeight < 3)
        return image;
    const int r = frame.cornerRadius(radiusPercent);
    const QRectF photo = frame.photoRect();
    EngineImage result = image;
    // Two passes: the corners outside the inner ring's rounded edge take the second ring's colour,
    // then the band between that edge and the photo's curve takes the first ring's. Example: photo
    // 1000x800, rings 20 and 50, radius 5%: r is 40, the outer radius n is 60 and the photo radius
    // returns to 40.
    if (frame.hasBandBetweenRings()) {
        const QRectF k = frame.innerRect();
        const int n = frame.ring0OuterRadius(r);
        QPainterPath outside;
        outside.setFillRule(Qt::OddEvenFill);
        outside.addRect(k);
        outside.addRoundedRect(k, n, n);
        result = fillPathInCorners(result, outside, frame.ring1 + n + cornerMargin, layers[1].color);
        const int photoRadius = std::max(1, n - frame.ring0);
        QPainterPath band;
        band.setFillRule(Qt::OddEvenFill);
        band.addRoundedRect(k, n, n);
        band.addRoundedRect(photo, photoRadius, photoRadius);
        // Extents are measured from the image's corner, so each adds the inset of its shape to its
        // radius. With the numbers above, max(50 + 60, 70 + 40) + 2 = 112.
        const int extent = std::max(frame.ring1 + n, frame.total + photoRadius) + cornerMargin;
        return fillPathInCorners(result, band, extent, layers[0].color);
    }
    // With a single ring, odd-even filling leaves just the four slivers between the photo's square
    // and rounded outlines.
    QPainterPath corners;
    corners.setFillRule(Qt::OddEvenFill);
    corners.addRect(photo);
    corners.addRoundedRect(photo, r, r);
    return fillPathInCorners(result, corners, frame.total + r + cornerMargin, layers[0].color);
}

EngineImage applyBeveledCornersIfNeeded(
    const EngineImage& image, bool enabled, double depthPercent, const QList<ResolvedLayer>& layers)
{
    if (!enabled || !(depthPercent > 0) || layers.isEmpty())
        return image;
    const RingFrame frame = RingFrame::of(image.width(), image.height(), layers);
    if (frame.photoWidth < 3 || frame.photoHeight < 3)
        return image;
    const int c = frame.bevelCut(depthPercent);
    const QRectF whole(0, 0, image.width(), image.height());
    EngineImage result = image;
    if (frame.hasBandBetweenRings()) {
        const int c1 = frame.ring0OuterCut(c);
        // The photo's cut is derived back from the truncated outer cut, not taken from c, so the
        // two diagonals stay parallel to the band. For c = 40 and a 20 pixel ring, growth is about
        // 11.7, c1 is 51 and c0 is 39.
        const int c0 = std::max(1, int(std::trunc(c1 - bevelGrowth(frame.ring0))));
        QPainterPath outside = makeOctagonPath(whole, frame.ring1, c1);
        outside.addRect(frame.innerRect());
        outside.setFillRule(Qt::OddEvenFill);
        result = fillPathInCorners(result, outside, frame.ring1 + c1 + cornerMargin, layers[1].color);
        QPainterPath band = makeOctagonPath(whole, frame.ring1, c1);
        band.addPath(makeOctagonPath(whole, frame.total, c0));
        band.setFillRule(Qt::OddEvenFill);
        const int extent = std::max(frame.ring1 + c1, frame.total + c0) + cornerMargin;
        return fillPathInCorners(result, band, extent, layers[0].color);
    }
    QPainterPath corners = makeOctagonPath(whole, frame.total, c);
    corners.addRect(frame.photoRect());
    corners.setFillRule(Qt::OddEvenFill);
    return fillPathInCorners(result, corners, frame.total + c + cornerMargin, layers[0].color);
}

// Each ring wraps the result so far, so list order is inside to outside: a 100x80 photo with rings
// 5 and 10 becomes 110x90, then 130x110.
EngineImage applyResolvedLayers(const EngineImage& image, const QList<ResolvedLayer>& layers)
{
    EngineImage result = image;
    for (const ResolvedLayer& layer : layers) {
        const int a = layer.widthInPixels;
        result = placeOnFilledCanvas(
            result, QSize(result.width() + 2 * a, result.height() + 2 * a), QPoint(a, a), layer.color);
    }
    return result;
}

} // namespace

EngineImage applyContentTransformIfNeeded(
    const EngineImage& image, const std::optional<ImageContentTransform>& transform)
{
    if (!transform)
        return image;
    if (std::abs(transform->zoom - 1) < 0.0001 && std::abs(transform->offsetX) < 0.0001
        && std::abs(transform->offsetY) < 0.0001)
        return image;
    // A zoom below 1 would leave the frame partly uncovered, so it counts as 1.
    const double zoom = std::clamp(transform->zoom, 1.0, 4.0);
    const double width = image.width();
    const double height = image.height();
    // Room is what the zoom hides on each side, and offsets are fractions of it. At width 1000 and
    // zoom 2 the room is 500; offset 0.5 gives moveX = -500 + 250 = -250, and offset 1 brings the
    // photo's left edge to the frame's. At zoom 1 there is no room, so offsets do nothing.
    const double roomX = std::max(0.0, (width * zoom - width) / 2);
    const double roomY = std::max(0.0, (height * zoom - height) / 2);
    // Enlarged about the centre, then moved in screen directions: +x right, +y down.
    const double moveX = -(width * zoom - width) / 2 + transform->offsetX * roomX;
    const double moveY = -(height * zoom - height) / 2 + transform->offsetY * roomY;
    // libvips maps pixel indices, not pixel centres: shift by half a pixel on either side.
    const double odx = moveX + 0.5 * zoom - 0.5;
    const double ody = moveY + 0.5 * zoom - 0.5;
    try {
        vips::VImage pixels = image.pixels;
        // Interpolating straight alpha would bleed the colour of transparent pixels into their
        // neighbours.
        if (image.hasAlpha())
            pixels = pixels.premultiply(vips::VImage::option()->set("max_alpha", image.maxValue()));
        // The output area keeps the result at the input's size, and copied edge pixels feed the
        // bicubic filter where it reaches past the border.
        pixels = pixels.affine({zoom, 0, 0, zoom},
            vips::VImage::option()
                ->set("interpolate", vips::VInterpolate::new_from_name("bicubic"))
                ->set("odx", odx)
                ->set("ody", ody)
                ->set("oarea", std::vector<int> {0, 0, image.width(), image.height()})
                ->set("extend", VIPS_EXTEND_COPY));
        // Undone before the depth is restored, while the pixels are still floating point, so the
        // division loses no precision.
        if (image.hasAlpha())
            pixels = pixels.unpremultiply(vips::VImage::option()->set("max_alpha", image.maxValue()));
        return {toDepth(pixels, image.isDeep()), image.workingProfile};
    } catch (const vips::VError&) {
        throw ProcessorError::renderFailed();
    }
}

QList<ResolvedLayer> resolveLayers(const QList<BorderLayer>& layers, int width, int height)
{
    QList<ResolvedLayer> resolved;
    double w = width;
    double h = height;
    for (const BorderLayer& layer : layers) {
        // A percent refers to the shorter side of the photo plus the rings already around it, so
        // equal percents grow outward: 5% on 1000x800 gives 40, then 5% of 880 gives 44.
        double pixels = layer.width.isPixel()
            ? double(layer.width.pixels())
            : std::round(std::min(w, h) * layer.width.percentValue() / 100.0);
        // Percent widths are not capped; stop short of overflowing. Such a frame is refused as too
        // large when it is drawn.
        pixels = std::clamp(pixels, 1.0, double(INT_MAX / 8));
        ResolvedLayer ring;
        ring.widthInPixels = int(pixels);
        ring.color = layer.color;
        resolved.append(ring);
        w += 2 * pixels;
        h += 2 * pixels;
    }
    return resolved;
}

EngineImage applyBordersAndCorners(const EngineImage& photo, const BorderConfiguration& configuration,
    const QList<ResolvedLayer>& resolvedLayers)
{
    if (resolvedLayers.isEmpty())
        return photo;
    // Summed as a double and checked before any ring is drawn, since later steps use int: four
    // rings at the width cap, counted on both sides, come to within 7 of INT_MAX before the photo
    // is added.
    double total = 0;
    for (const ResolvedLayer& layer : resolvedLayers)
        total += layer.widthInPixels;
    ensureDrawableSize(photo.width() + 2 * total, photo.height() + 2 * total);

    try {
        // Corners are shaped while only the first ring exists, so they take its colour and its
        // outer edge stays square; the other rings then go around it. Beveling rules this path
        // out.
        if (configuration.roundedCornersEnabled && configuration.roundedCornersOuterBorderStraight
            && resolvedLayers.size() >= 2 && !configuration.beveledCornersEnabled) {
            const QList<ResolvedLayer> inner {resolvedLayers.first()};
            EngineImage framed = applyResolvedLayers(photo, inner);
            framed = applyInnerCornerRadiusIfNeeded(framed, true, configuration.cornerRadiusPercent, inner);
            return applyResolvedLayers(framed, resolvedLayers.mid(1));
        }
        EngineImage framed = applyResolvedLayers(photo, resolvedLayers);
        // With both corner styles on, rounding comes first and the bevel is painted over it.
        framed = applyInnerCornerRadiusIfNeeded(
            framed, configuration.roundedCornersEnabled, configuration.cornerRadiusPercent, resolvedLayers);
        return applyBeveledCornersIfNeeded(
            framed, configuration.beveledCornersEnabled, configuration.bevelDepthPercent, resolvedLayers);
    } catch (const vips::VError&) {
        throw ProcessorError::renderFailed();
    }
}

QPainterPath makeOctagonPath(const QRectF& rect, double inset, double cut)
{
    const double minX = rect.left() + inset;
    const double minY = rect.top() + inset;
    const double maxX = rect.left() + rect.width() - inset;
    const double maxY = rect.top() + rect.height() - inset;
    QPainterPath path;
    const double width = std::max(0.0, maxX - minX);
    const double height = std::max(0.0, maxY - minY);
    // An inset that swallows the rectangle yields an empty one instead of crossed edges.
    if (std::min(width, height) <= 0) {
        path.addRect(QRectF(minX, minY, width, height));
        return path;
    }
    // Capped at half the shorter side, so neighbouring cuts meet but never cross: on 100x60 a cut
    // of 40 becomes 30 and the left and right sides shrink to points.
    const double c = std::min(std::min(width, height) / 2, cut);
    path.moveTo(minX + c, minY);
    path.lineTo(maxX - c, minY);
    path.lineTo(maxX, minY + c);
    path.lineTo(maxX, maxY - c);
    path.lineTo(maxX - c, maxY);
    path.lineTo(minX + c, maxY);
    path.lineTo(minX, maxY - c);
    path.lineTo(minX, minY + c);
    path.closeSubpath();
    return path;
}

} // namespace BorderStages
