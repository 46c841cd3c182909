/*
 * Builds engine inputs from numbers alone, and reads pixels back for comparison. Solid pictures
 * start as a vips pipeline and painted ones as a buffer of doubles; both pass through tagged(),
 * which fixes sample format and colour interpretation together.
 */
#include "EnginePictures.h"

#include "ImageFixtures.h"
#include "WorkingColorSpace.h"

#include <QStringList>

#include <cmath>

namespace EnginePictures {

namespace {
// The cast does not rescale: values must already lie in 0...255, or 0...65535 when deep, and
// anything beyond is clipped. The copy changes only the label, not the samples.
vips::VImage tagged(const vips::VImage& image, bool deep)
{
    return image.cast(deep ? VIPS_FORMAT_USHORT : VIPS_FORMAT_UCHAR)
        .copy(vips::VImage::option()->set(
            "interpretation", deep ? VIPS_INTERPRETATION_RGB16 : VIPS_INTERPRETATION_sRGB));
}
} // namespace

EngineImage solid(int width, int height, const Pixel& rgb, bool deep)
{
    const vips::VImage pixels
        = vips::VImage::black(width, height, vips::VImage::option()->set("bands", 3)) + rgb;
    return {tagged(pixels, deep), WorkingColorSpace::srgbProfile()};
}

EngineImage solidInMemory(int width, int height, const Pixel& rgb, bool deep)
{
    EngineImage picture = solid(width, height, rgb, deep);
    // Runs the pipeline once and keeps the result, so later point reads do not compute it again.
    picture.pixels = picture.pixels.copy_memory();
    return picture;
}

EngineImage painted(int width, int height, bool deep, const std::function<Pixel(int, int)>& pixelAt,
    const QByteArray& workingProfile)
{
    // The first pixel sets the band count for all, so pixelAt must return equally many components
    // everywhere. It is called twice for (0, 0).
    const int bands = static_cast<int>(pixelAt(0, 0).size());
    const double maxValue = deep ? 65535.0 : 255.0;
    std::vector<double> samples;
    samples.reserve(size_t(width) * size_t(height) * size_t(bands));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Rounded here because the later cast would cut off the fraction: 0.5 gives 127.5 and
            // is stored as 128, or as 32768 when deep.
            for (const double component : pixelAt(x, y))
                samples.push_back(std::round(component * maxValue));
        }
    }
    const vips::VImage image = vips::VImage::new_from_memory(
        samples.data(), samples.size() * sizeof(double), width, height, bands, VIPS_FORMAT_DOUBLE);
    // new_from_memory() only borrows `samples`, which dies on return, so the picture must own its
    // pixels before then.
    return {tagged(image, deep).copy_memory(), workingProfile};
}

EngineImage photo(int width, int height)
{
    return {ImageFixtures::photo(width, height), WorkingColorSpace::srgbProfile()};
}

Pixel scaledPixel(const EngineImage& image, int x, int y)
{
    Pixel pixel = image.pixels.getpoint(x, y);
    for (double& component : pixel)
        component /= image.maxValue();
    return pixel;
}

QByteArray describe(const Pixel& pixel)
{
    QStringList parts;
    for (double component : pixel)
        parts << QString::number(component, 'f', 5);
    return parts.join(", ").toUtf8();
}

ResolvedLayer ring(int width, const QColor& color)
{
    ResolvedLayer layer;
    layer.widthInPixels = width;
    layer.color = color;
    return layer;
}

SourceInfo readableSource(const QString& path)
{
    SourceInfo source;
    source.url = QUrl::fromLocalFile(path);
    source.path = path;
    source.readable = true;
    return source;
}

} // namespace EnginePictures
