#include "ColorExtractor.h"

#include "VipsRuntime.h"

#include <QFile>
#include <QPainter>

#include <algorithm>
#include <array>
#include <exception>
#include <vector>
#include <vips/vips8>

namespace {

constexpr int bitmapSide = 64;
constexpr int bucketCount = 512;

struct Sample
{
    float r = 0;
    float g = 0;
    float b = 0;
};

struct Bucket
{
    int count = 0;
    float r = 0;
    float g = 0;
    float b = 0;
};

float value(const Sample& sample)
{
    return std::max({sample.r, sample.g, sample.b});
}

// Only meaningful where the value is at least 0.0001; callers check that first.
float saturation(const Sample& sample)
{
    const float v = value(sample);
    return (v - std::min({sample.r, sample.g, sample.b})) / v;
}

Sample mean(const std::vector<Sample>& samples)
{
    Sample sum;
    for (const Sample& sample : samples) {
        sum.r += sample.r;
        sum.g += sample.g;
        sum.b += sample.b;
    }
    const float count = static_cast<float>(samples.size());
    return {sum.r / count, sum.g / count, sum.b / count};
}

QColor toColor(const Sample& sample)
{
    return QColor::fromRgbF(sample.r, sample.g, sample.b, 1.0f);
}

int bucketKey(const Sample& sample)
{
    // A channel of exactly 1 lands in level 7, so eight levels cover 0...1 without a ninth.
    return static_cast<int>(7 * sample.r) * 64 + static_cast<int>(7 * sample.g) * 8
        + static_cast<int>(7 * sample.b);
}

Sample dominantColor(const std::vector<Sample>& samples)
{
    std::array<Bucket, bucketCount> buckets {};
    for (const Sample& sample : samples) {
        Bucket& bucket = buckets[bucketKey(sample)];
        ++bucket.count;
        bucket.r += sample.r;
        bucket.g += sample.g;
        bucket.b += sample.b;
    }
    // Equally full buckets: the lowest key wins, so the same photo always gives the same colour.
    const Bucket* best = &buckets[0];
    for (const Bucket& bucket : buckets) {
        if (bucket.count > best->count)
            best = &bucket;
    }
    const float count = static_cast<float>(best->count);
    return {best->r / count, best->g / count, best->b / count};
}

Sample vibrantColor(const std::vector<Sample>& samples)
{
    // Very dark and nearly white samples look grey on a frame however saturated they are.
    const Sample* best = nullptr;
    float bestSaturation = -1;
    for (const Sample& sample : samples) {
        const float v = value(sample);
        if (v <= 0.2f || v >= 0.95f)
            continue;
        const float s = saturation(sample);
        if (s > bestSaturation) {
            bestSaturation = s;
            best = &sample;
        }
    }
    return best ? *best : samples.front();
}

Sample lightColor(const std::vector<Sample>& samples)
{
    const Sample* best = &samples.front();
    float bestValue = -1;
    for (const Sample& sample : samples) {
        const float v = value(sample);
        if (v > bestValue) {
            bestValue = v;
            best = &sample;
        }
    }
    return *best;
}

Sample darkColor(const std::vector<Sample>& samples)
{
    // Only coloured samples count: the darkest grey would make every dark frame black.
    const Sample* best = nullptr;
    float bestValue = 2;
    for (const Sample& sample : samples) {
        const float v = value(sample);
        if (v < 0.0001f || saturation(sample) <= 0.05f)
            continue;
        if (v < bestValue) {
            bestValue = v;
            best = &sample;
        }
    }
    return best ? *best : samples.front();
}

Sample intenseColor(const std::vector<Sample>& samples)
{
    const Sample* best = &samples.front();
    float bestScore = -1;
    for (const Sample& sample : samples) {
        const float v = value(sample);
        const float score = v < 0.0001f ? 0 : v * saturation(sample);
        if (score > bestScore) {
            bestScore = score;
            best = &sample;
        }
    }
    return *best;
}

// The thumbnail as 8-bit sRGB with straight alpha, whatever the file's colour space and depth. An
// untagged file is taken to be sRGB already: converting it "from sRGB" would shift its colours.
vips::VImage toDisplayRGBA(vips::VImage image)
{
    if (image.get_typeof(VIPS_META_ICC_NAME) != 0) {
        try {
            image = image.icc_transform(
                "srgb", vips::VImage::option()->set("embedded", true)->set("intent", VIPS_INTENT_RELATIVE));
        } catch (const vips::VError&) {
            // A profile that does not fit the pixels (a grey profile on colour, a broken one) is
            // ignored, as a viewer would, rather than losing the colours altogether.
            VipsRuntime::forgetError();
        }
    }
    const VipsInterpretation source = vips_image_guess_interpretation(image.get_image());
    if (source != VIPS_INTERPRETATION_sRGB || image.format() != VIPS_FORMAT_UCHAR)
        image = image.colourspace(
            VIPS_INTERPRETATION_sRGB, vips::VImage::option()->set("source_space", source));
    // An image already tagged sRGB keeps its depth through colourspace; bring 16 bits down by hand.
    if (image.format() == VIPS_FORMAT_USHORT)
        image = image >> 8;
    if (image.format() != VIPS_FORMAT_UCHAR)
        image = image.cast(VIPS_FORMAT_UCHAR);
    if (image.bands() < 3)
        throw vips::VError("no colour bands after conversion to sRGB");
    if (image.bands() == 3)
        image = image.bandjoin_const({255});
    if (image.bands() > 4)
        image = image.extract_band(0, vips::VImage::option()->set("n", 4));
    return image;
}

} // namespace

std::optional<ColorExtractor::Result> ColorExtractor::extract(const QUrl& fileURL)
{
    if (!fileURL.isLocalFile() || !VipsRuntime::ensureStarted())
        return std::nullopt;
    const QByteArray path = QFile::encodeName(fileURL.toLocalFile());
    if (path.isEmpty())
        return std::nullopt;
    try {
        auto options = vips::VImage::option()
                           ->set("height", bitmapSide)
                           ->set("size", VIPS_SIZE_DOWN)
                           ->set("no_rotate", true);
        // libvips reads "name[options]" as load options; such a name is read as a plain file instead.
        vips::VImage thumbnail = path.endsWith(']')
            ? vips::VImage::thumbnail_source(
                vips::VSource::new_from_file(path.constData()), bitmapSide, options)
            : vips::VImage::thumbnail(path.constData(), bitmapSide, options);
        thumbnail = toDisplayRGBA(thumbnail);

        size_t size = 0;
        void* pixels = thumbnail.write_to_memory(&size);
        if (!pixels)
            return std::nullopt;
        const QImage view(
            static_cast<const uchar*>(pixels), thumbnail.width(), thumbnail.height(), thumbnail.width() * 4,
            QImage::Format_RGBA8888, [](void* p) { g_free(p); }, pixels);
        return extract(view);
    } catch (const std::exception&) {
        // vips::VError and allocation failures alike: an unreadable file simply has no colours.
        VipsRuntime::forgetError();
        return std::nullopt;
    }
}

std::optional<ColorExtractor::Result> ColorExtractor::extract(const QImage& image)
{
    if (image.isNull())
        return std::nullopt;
    QImage bitmap(bitmapSide, bitmapSide, QImage::Format_RGBA8888_Premultiplied);
    if (bitmap.isNull())
        return std::nullopt;
    bitmap.fill(Qt::transparent);
    {
        QPainter painter(&bitmap);
        if (!painter.isActive())
            return std::nullopt;
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(0, 0, bitmapSide, bitmapSide), image);
    }

    std::vector<Sample> samples;
    samples.reserve(bitmapSide * bitmapSide);
    std::vector<Sample> edgeSamples;
    edgeSamples.reserve(4 * bitmapSide);
    for (int y = 0; y < bitmapSide; ++y) {
        const uchar* row = bitmap.constScanLine(y);
        for (int x = 0; x < bitmapSide; ++x) {
            const uchar* pixel = row + 4 * x;
            const float alpha = pixel[3] / 255.0f;
            if (alpha <= 0.1f)
                continue;
            // The floor on the divisor and the clamp keep a faint pixel from brightening past white.
            const float divisor = std::max(alpha, 0.001f);
            const Sample sample {std::min(pixel[0] / 255.0f / divisor, 1.0f),
                std::min(pixel[1] / 255.0f / divisor, 1.0f), std::min(pixel[2] / 255.0f / divisor, 1.0f)};
            samples.push_back(sample);
            if (y == 0 || y == bitmapSide - 1 || x == 0 || x == bitmapSide - 1)
                edgeSamples.push_back(sample);
        }
    }
    if (samples.empty())
        return std::nullopt;

    const Sample average = mean(samples);
    Result result;
    result.dominant = toColor(dominantColor(samples));
    result.vibrant = toColor(vibrantColor(samples));
    result.light = toColor(lightColor(samples));
    result.dark = toColor(darkColor(samples));
    // A photo whose outer ring is transparent has no edge of its own; its overall colour stands in.
    result.edge = toColor(edgeSamples.empty() ? average : mean(edgeSamples));
    result.average = toColor(average);
    result.intense = toColor(intenseColor(samples));
    return result;
}
