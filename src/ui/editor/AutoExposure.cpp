/*
 * Derives a tone proposal from the spread of brightness in a photo. analyze draws the image into
 * an 80 x 80 sample, turns each pixel into a luminance from 0 to 1, sorts these and compares three
 * percentiles with their targets. The sort must come first, because percentile merely indexes the
 * list.
 */
#include "AutoExposure.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int sampleSide = 80;
constexpr double targetMedian = 0.46;
constexpr double targetShadows = 0.06;
constexpr double targetHighlights = 0.88;
// How strongly a percentile's distance from its target moves the slider.
constexpr double toneGain = 120;

} // namespace

namespace AutoExposure {

double percentile(const QList<double>& sorted, double q)
{
    const qsizetype n = sorted.size();
    // For 6400 values q = 0.5 reads index 3200; q = 1 would give 6400 and is held at 6399.
    const qsizetype index = std::max<qsizetype>(0, std::min<qsizetype>(n - 1, qsizetype(double(n) * q)));
    return sorted[index];
}

std::optional<AutoToneResult> analyze(const QImage& image)
{
    if (image.isNull())
        return std::nullopt;

    // Squeezed into the sample whatever its aspect; transparent pixels count as black.
    QImage sample(sampleSide, sampleSide, QImage::Format_RGBA8888_Premultiplied);
    // A new QImage has undefined contents, and transparent parts of the photo would let them
    // through.
    sample.fill(Qt::transparent);
    {
        QPainter painter(&sample);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(QRectF(0, 0, sampleSide, sampleSide), image);
    }

    QList<double> luminance;
    luminance.reserve(sampleSide * sampleSide);
    for (int y = 0; y < sampleSide; ++y) {
        const uchar* row = sample.constScanLine(y);
        for (int x = 0; x < sampleSide; ++x) {
            const uchar* pixel = row + 4 * x;
            luminance.append(
                0.2126 * pixel[0] / 255.0 + 0.7152 * pixel[1] / 255.0 + 0.0722 * pixel[2] / 255.0);
        }
    }
    std::sort(luminance.begin(), luminance.end());

    const double median = percentile(luminance, 0.5);
    // Also keeps the division and the logarithm below away from zero.
    if (!(median > 0.001))
        return std::nullopt;
    AutoToneResult result;
    // A median of 0.23 needs one doubling, so +1 stop; 0.05 would need about 3.2 and is held at
    // 2.5.
    result.exposure = std::clamp(std::log2(targetMedian / median), -2.5, 2.5);
    // A tenth percentile of 0.16 lies 0.10 above its target and gives -12.
    result.shadows = std::clamp((targetShadows - percentile(luminance, 0.1)) * toneGain, -80.0, 80.0);
    result.highlights = std::clamp((targetHighlights - percentile(luminance, 0.9)) * toneGain, -80.0, 80.0);
    return result;
}

} // namespace AutoExposure
