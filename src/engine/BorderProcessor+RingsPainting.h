#pragma once
// Drawing over libvips pictures for the frame stages: colours as pixel values of the working space, a
// picture placed on a filled canvas, antialiased shapes painted into corners only, and soft masks for
// shadows and glows. Everything stays a lazy libvips chain; only small corner tiles are rasterised.

#include "EngineImage.h"

#include <QColor>
#include <QPainterPath>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

namespace BorderStages::Painting {

// The largest canvas a stage agrees to make. Ring widths in percent are not capped, so a few large
// rings can ask for canvases no encoder can write and no machine can hold.
constexpr double maximumCanvasSide = 65500;
constexpr double maximumCanvasPixels = 1.0e9;

// Throws outputTooLarge when a canvas of this size cannot be made, renderFailed when it is empty.
void ensureDrawableSize(double width, double height);

// A colour as numbers of a picture: `rgb` in 0...maxValue of that picture's depth and working
// profile, `alpha` in 0...1.
struct PixelColor
{
    std::vector<double> rgb;
    double alpha = 1;
};
PixelColor pixelColor(const QColor& srgbColor, const EngineImage& like);

// Rounds, clamps and casts a float picture in 0...maxValue back to the depth, with the
// interpretation that keeps libvips from converting colours.
vips::VImage toDepth(const vips::VImage& values, bool deep);
vips::VImage withInterpretation(const vips::VImage& image, bool deep);

// `image` drawn at `at` onto a canvas of `size` filled with `fill`. An opaque picture on an opaque
// fill is a plain embed; a picture with alpha, or a translucent fill, gets an alpha band.
EngineImage placeOnFilledCanvas(
    const EngineImage& image, const QSize& size, const QPoint& at, const QColor& fill);

// `base` with `color` painted over it through `coverage` (1 band, 0...255, the picture's size).
vips::VImage blendColor(
    const vips::VImage& base, const vips::VImage& coverage, const PixelColor& color, double maxValue);

// The path (in whole-picture coordinates) rasterised with antialiasing into the tile: 1 band, 0...255.
vips::VImage rasterise(const QPainterPath& path, const QRect& tile);

// Fills the path with `color`, touching only the four corner squares of side `extent`: the shapes of
// the frame stages differ from plain rectangles only there.
EngineImage fillPathInCorners(
    const EngineImage& image, const QPainterPath& path, int extent, const QColor& color);

// A 1-band 0...255 mask of `size`: opaque over `bounds`, shaped by `path` in the corner squares of
// side `extent` inside `bounds` (no squares for a plain rectangle, extent 0).
vips::VImage shapeMask(const QPainterPath& path, const QRect& bounds, int extent, const QSize& size);

// The mask (1 band, 0...255) blurred with a Gaussian of standard deviation `sigma` and moved by
// `shift`, over `region` of the mask's coordinates: a float picture in 0...1. Large blurs are worked
// out on a reduced grid and enlarged again; a blurred mask holds nothing the reduction loses.
vips::VImage blurredCoverage(
    const vips::VImage& mask, double sigma, const QPointF& shift, const QRect& region);

// A picture read more than once (a sequentially decoded source can be read only once) copied to
// memory, or to a temporary file when it is large.
vips::VImage materialised(const vips::VImage& image);

} // namespace BorderStages::Painting
