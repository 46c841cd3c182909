#include "BorderProcessor+RingsPainting.h"
#include "ProcessorError.h"
#include "WorkingColorSpace.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace BorderStages::Painting {

namespace {

// Pictures above this size go to a temporary file rather than memory when they must be kept.
constexpr double memoryCopyLimitBytes = 256.0 * 1024 * 1024;

vips::VImage constant(int width, int height, double value)
{
    return (vips::VImage::black(width, height) + value).cast(VIPS_FORMAT_UCHAR);
}

// Source-over of a picture with alpha onto a constant colour, both unpremultiplied; gives 4 bands.
vips::VImage overConstant(const vips::VImage& top, const PixelColor& fill, double maxValue)
{
    const vips::VImage topAlpha = top.extract_band(3).cast(VIPS_FORMAT_FLOAT) / maxValue;
    const vips::VImage topRGB
        = top.extract_band(0, vips::VImage::option()->set("n", 3)).cast(VIPS_FORMAT_FLOAT);
    const vips::VImage under = (1.0 - topAlpha) * fill.alpha;
    const vips::VImage alpha = topAlpha + under;
    const vips::VImage rgb = (topRGB * topAlpha + under * fill.rgb) / alpha;
    return rgb.bandjoin(alpha * maxValue);
}

} // namespace

void ensureDrawableSize(double width, double height)
{
    if (!(width >= 1 && height >= 1))
        throw ProcessorError::renderFailed();
    if (width > maximumCanvasSide || height > maximumCanvasSide || width * height > maximumCanvasPixels) {
        // Rounded up as the canvas would be, and held to a number that can be printed.
        const auto side = [](double value) { return qint64(std::ceil(std::min(value, 1.0e15))); };
        throw ProcessorError::outputTooLarge(
            side(width), side(height), qint64(maximumCanvasSide), qint64(maximumCanvasPixels));
    }
}

PixelColor pixelColor(const QColor& srgbColor, const EngineImage& like)
{
    std::vector<double> value
        = WorkingColorSpace::pixelValue(srgbColor, like.workingProfile, like.isDeep(), true);
    PixelColor color;
    color.alpha = std::clamp(value[3] / like.maxValue(), 0.0, 1.0);
    value.pop_back();
    color.rgb = std::move(value);
    return color;
}

vips::VImage withInterpretation(const vips::VImage& image, bool deep)
{
    return image.copy(vips::VImage::option()->set(
        "interpretation", deep ? VIPS_INTERPRETATION_RGB16 : VIPS_INTERPRETATION_sRGB));
}

vips::VImage toDepth(const vips::VImage& values, bool deep)
{
    // cast() truncates; rounding first keeps untouched pixels exact and the rest unbiased.
    return withInterpretation(values.rint().cast(deep ? VIPS_FORMAT_USHORT : VIPS_FORMAT_UCHAR), deep);
}

EngineImage placeOnFilledCanvas(
    const EngineImage& image, const QSize& size, const QPoint& at, const QColor& fill)
{
    const PixelColor color = pixelColor(fill, image);
    const bool translucentFill = color.alpha < 1.0;
    EngineImage result {image.pixels, image.workingProfile};
    std::vector<double> background = color.rgb;
    vips::VImage inner = image.pixels;
    if (image.hasAlpha()) {
        // Transparent parts of the picture show the fill beneath, as when it is drawn over it.
        inner = toDepth(overConstant(image.pixels, color, image.maxValue()), image.isDeep());
        background.push_back(std::round(color.alpha * image.maxValue()));
    } else if (translucentFill) {
        inner = withInterpretation(image.pixels.bandjoin_const({image.maxValue()}), image.isDeep());
        background.push_back(std::round(color.alpha * image.maxValue()));
    }
    result.pixels = withInterpretation(
        inner.embed(at.x(), at.y(), size.width(), size.height(),
            vips::VImage::option()->set("extend", VIPS_EXTEND_BACKGROUND)->set("background", background)),
        image.isDeep());
    return result;
}

vips::VImage blendColor(
    const vips::VImage& base, const vips::VImage& coverage, const PixelColor& color, double maxValue)
{
    std::vector<double> value = color.rgb;
    vips::VImage amount = coverage;
    // A translucent colour covers less: source-over, exact wherever the picture is opaque.
    if (base.bands() == 4)
        value.push_back(maxValue);
    if (color.alpha < 1.0)
        amount = (coverage * color.alpha).rint().cast(VIPS_FORMAT_UCHAR);
    // Regions the mask leaves empty (or covers fully) are copied, not computed.
    return withInterpretation(
        amount.ifthenelse(base.new_from_image(value), base, vips::VImage::option()->set("blend", true)),
        base.format() == VIPS_FORMAT_USHORT);
}

vips::VImage rasterise(const QPainterPath& path, const QRect& tile)
{
    QImage coverage(tile.size(), QImage::Format_Alpha8);
    if (coverage.isNull())
        throw ProcessorError::renderFailed();
    coverage.fill(0);
    {
        QPainter painter(&coverage);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(-tile.x(), -tile.y());
        painter.fillPath(path, QColor(0, 0, 0, 255));
    }
    // Rows of a QImage are padded to 4 bytes: read whole rows, then cut the padding off.
    const vips::VImage rows = vips::VImage::new_from_memory(coverage.bits(), size_t(coverage.sizeInBytes()),
        int(coverage.bytesPerLine()), tile.height(), 1, VIPS_FORMAT_UCHAR);
    return rows.extract_area(0, 0, tile.width(), tile.height()).copy_memory();
}

EngineImage fillPathInCorners(
    const EngineImage& image, const QPainterPath& path, int extent, const QColor& color)
{
    const int width = image.width();
    const int height = image.height();
    // Each corner's shape lies within its own quarter of the picture.
    const int tileWidth = std::min(extent, (width + 1) / 2);
    const int tileHeight = std::min(extent, (height + 1) / 2);
    if (tileWidth <= 0 || tileHeight <= 0)
        return image;
    // One mask over the whole picture, empty but for the corners, so the picture is read once, row
    // by row: a second branch reading the same rows would break a sequentially decoded source.
    vips::VImage coverage = vips::VImage::black(width, height).cast(VIPS_FORMAT_UCHAR);
    const QPoint corners[] = {
        {0, 0}, {width - tileWidth, 0}, {0, height - tileHeight}, {width - tileWidth, height - tileHeight}};
    for (const QPoint& corner : corners) {
        const QRect tile(corner, QSize(tileWidth, tileHeight));
        coverage = coverage.insert(rasterise(path, tile), tile.x(), tile.y());
    }
    return {
        blendColor(image.pixels, coverage, pixelColor(color, image), image.maxValue()), image.workingProfile};
}

vips::VImage shapeMask(const QPainterPath& path, const QRect& bounds, int extent, const QSize& size)
{
    vips::VImage mask = constant(bounds.width(), bounds.height(), 255)
                            .embed(bounds.x(), bounds.y(), size.width(), size.height());
    const int tileWidth = std::min(extent, (bounds.width() + 1) / 2);
    const int tileHeight = std::min(extent, (bounds.height() + 1) / 2);
    if (tileWidth <= 0 || tileHeight <= 0)
        return mask;
    const QPoint corners[] = {bounds.topLeft(), {bounds.x() + bounds.width() - tileWidth, bounds.y()},
        {bounds.x(), bounds.y() + bounds.height() - tileHeight},
        {bounds.x() + bounds.width() - tileWidth, bounds.y() + bounds.height() - tileHeight}};
    for (const QPoint& corner : corners) {
        const QRect tile(corner, QSize(tileWidth, tileHeight));
        mask = mask.insert(rasterise(path, tile), tile.x(), tile.y());
    }
    return mask;
}

vips::VImage blurredCoverage(
    const vips::VImage& mask, double sigma, const QPointF& shift, const QRect& region)
{
    const auto bilinear = vips::VInterpolate::new_from_name("bilinear");
    const std::vector<int> area {region.x(), region.y(), region.width(), region.height()};
    if (sigma < 0.3) {
        return (mask.cast(VIPS_FORMAT_FLOAT)
                    .affine({1, 0, 0, 1},
                        vips::VImage::option()
                            ->set("interpolate", bilinear)
                            ->set("odx", shift.x())
                            ->set("ody", shift.y())
                            ->set("oarea", area))
            / 255.0)
            .copy();
    }
    // A reduced grid with about three cells per standard deviation; the box average of the reduction
    // adds a little spread, taken off the blur itself.
    const int factor = std::max(1, int(std::floor(sigma / 3.0)));
    const int pad = int(std::ceil(3.5 * sigma)) + factor;
    const int paddedWidth = ((mask.width() + 2 * pad + factor - 1) / factor) * factor;
    const int paddedHeight = ((mask.height() + 2 * pad + factor - 1) / factor) * factor;
    // The mask continues as empty beyond its edges, so shapes near an edge do not smear outwards.
    vips::VImage reduced = mask.embed(pad, pad, paddedWidth, paddedHeight);
    if (factor > 1)
        reduced = reduced.shrink(factor, factor);
    const double reducedSigma = std::sqrt(std::max(sigma * sigma - factor * factor / 12.0, 0.25)) / factor;
    reduced = reduced.cast(VIPS_FORMAT_FLOAT)
                  .gaussblur(reducedSigma,
                      vips::VImage::option()->set("precision", VIPS_PRECISION_FLOAT)->set("min_ampl", 0.002));
    if (factor > 1)
        reduced = reduced.copy_memory();
    // Pixel centres: canvas x + 0.5 - shift sits at reduced x' + 0.5 scaled by the factor, offset by the pad.
    const double odx = shift.x() - 0.5 - pad + 0.5 * factor;
    const double ody = shift.y() - 0.5 - pad + 0.5 * factor;
    const vips::VImage enlarged = reduced.affine({double(factor), 0, 0, double(factor)},
        vips::VImage::option()
            ->set("interpolate", bilinear)
            ->set("odx", odx)
            ->set("ody", ody)
            ->set("oarea", area));
    return (enlarged / 255.0).copy();
}

vips::VImage materialised(const vips::VImage& image)
{
    const double bytes
        = double(image.width()) * image.height() * image.bands() * vips_format_sizeof(image.format());
    if (bytes <= memoryCopyLimitBytes)
        return image.copy_memory();
    VipsImage* file = vips_image_new_temp_file("%s.v");
    if (!file)
        throw vips::VError();
    if (vips_image_write(image.get_image(), file)) {
        g_object_unref(file);
        throw vips::VError();
    }
    return vips::VImage(file, vips::STEAL);
}

} // namespace BorderStages::Painting
