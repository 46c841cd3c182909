/*
 * Builds the backdrop behind a framed photo and places the framed photo on it. drawNimbusCanvas
 * turns the look into a strength and a set of tone numbers, has a small backdrop made from the
 * photo, tints it with the photo's palette, enlarges it to the canvas, then adds the glow, the
 * shadow and finally the picture. Backdrop pixels are three float bands, nominally 0...1, in the
 * numbers of the bordered image's working profile, until toDepth converts them at the end. The
 * order matters: the shadow darkens the glow too, and the picture covers both.
 */
#include "BorderProcessor+Load.h"
#include "BorderProcessor+Nimbus.h"
#include "BorderProcessor+RingsPainting.h"
#include "ColorExtractor.h"
#include "ProcessorError.h"
#include "WorkingColorSpace.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace BorderStages {

using namespace Painting;

namespace {

// A painter's shadow blur is about twice the standard deviation of the Gaussian it spreads with.
constexpr double shadowBlurPerSigma = 2.0;

// The numbers one tone yields at one strength. toneValues fills them by position, so the order of
// the fields has to match its return lists.
struct ToneValues
{
    // 1 leaves the colours as they are, 0 would leave only luminance.
    double saturation;
    // Added to each channel before the contrast is applied, so the contrast scales it as well.
    double brightness;
    double contrast;
    // Multiplies the opacity of the palette wash and of its light glow.
    double paletteFactor;
    // The share of black laid over the finished backdrop.
    double veilAlpha;
    // The share of white screened over the backdrop after the veil; empty skips that step.
    std::optional<double> screenAlpha;
    double glowWhiteFraction;
    double glowAlpha;
};

// `k` is the strength from nimbusStrength, 0...0.4, not a percentage. At 42 percent k is 0.168, so
// the cinematic veil is 0.16 * 0.168 + 0.12 = 0.147.
ToneValues toneValues(NimbusTone tone, double k)
{
    switch (tone) {
    case NimbusTone::airy:
        return {0.94 + 0.05 * k, 0.01 + 0.03 * k, 0.88 + 0.03 * k, 0.72, 0.06 * k + 0.02, 0.04 + 0.07 * k,
            0.22, 0.10 * k + 0.12};
    case NimbusTone::vivid:
        return {1.06 + 0.22 * k, -(0.01 + 0.05 * k), 0.98 + 0.08 * k, 1.35, 0.10 * k + 0.06, std::nullopt,
            0.05, 0.16 * k + 0.18};
    // Leaves the switch for the return below it, which also serves a value outside the
    // enumerators, so every path returns.
    case NimbusTone::cinematic:
        break;
    }
    return {0.98 + 0.08 * k, -(0.04 + 0.10 * k), 0.96 + 0.05 * k, 0.82, 0.16 * k + 0.12, std::nullopt, 0.12,
        0.12 * k + 0.16};
}

double fractionOf(double value, double limit)
{
    // Only the result is limited: 50 gives 0.5, a negative percentage gives 0.
    return std::clamp(value / 100.0, 0.0, limit);
}

// The first colour moved toward the second by `fraction`, in sRGB.
QColor blended(const QColor& from, const QColor& to, double fraction)
{
    // Without two valid colours there is nothing to mix, and the first is handed back unchanged,
    // even if it is the invalid one.
    if (!from.isValid() || !to.isValid())
        return from;
    const auto mix = [fraction](double a, double b) { return std::clamp(a + (b - a) * fraction, 0.0, 1.0); };
    return QColor::fromRgbF(float(mix(from.redF(), to.redF())), float(mix(from.greenF(), to.greenF())),
        float(mix(from.blueF(), to.blueF())), float(mix(from.alphaF(), to.alphaF())));
}

// A colour for the painter whose numbers are those of the working space, at the given alpha.
QColor workingColor(const QColor& srgb, const QByteArray& profile, double alpha)
{
    // The QColor only carries the numbers; the painter blends them without converting them. The
    // colour's own alpha is dropped in favour of the argument.
    const std::array<double, 4> c = WorkingColorSpace::components(srgb, profile);
    return QColor::fromRgbF(float(c[0]), float(c[1]), float(c[2]), float(std::clamp(alpha, 0.0, 1.0)));
}

// A layer painted at the reduced size, as premultiplied float RGBA in 0...1.
vips::VImage paintedLayer(const QSize& size, double scale, const std::function<void(QPainter&)>& paint)
{
    // Sixteen bits a channel keep fine steps in gradients whose opacity is only around a tenth.
    QImage layer(size, QImage::Format_RGBA64_Premultiplied);
    if (layer.isNull())
        throw ProcessorError::renderFailed();
    // A new QImage holds undefined memory, and the painter blends onto what is there.
    layer.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the pixels are read.
        QPainter painter(&layer);
        painter.setRenderHint(QPainter::Antialiasing);
        // Lets the paint callbacks work in canvas coordinates while the layer has the reduced
        // size.
        painter.scale(scale, scale);
        paint(painter);
    }
    // This image only refers to the QImage's buffer. A pixel takes 8 bytes, so bytesPerLine / 8 is
    // the row length in pixels including any padding, which extract_area then cuts off.
    const vips::VImage rows = vips::VImage::new_from_memory(layer.bits(), size_t(layer.sizeInBytes()),
        int(layer.bytesPerLine() / 8), size.height(), 4, VIPS_FORMAT_USHORT);
    // The copy is computed while `layer` still exists; a lazy result would read its buffer after
    // it is freed.
    return (rows.extract_area(0, 0, size.width(), size.height()).cast(VIPS_FORMAT_FLOAT) / 65535.0)
        .copy_memory();
}

// The photo's colours tint the backdrop: a diagonal wash of four blends and a soft light glow.
vips::VImage withPaletteOverlay(const vips::VImage& backdrop, const QSize& reducedSize, double scale,
    const QSize& canvas, const ColorExtractor::Result& palette, const ToneValues& tone, double intensity,
    const QByteArray& profile)
{
    // The caller passes the strength, so this reaches 0.4 at most. For cinematic at k = 0.168 the
    // first stop's opacity is (0.1 + 0.0168) * 0.82 = 0.096.
    const double i = std::clamp(intensity, 0.0, 1.0);
    const double t = tone.paletteFactor;
    const double w = canvas.width();
    const double h = canvas.height();
    const vips::VImage wash = paintedLayer(reducedSize, scale, [&](QPainter& painter) {
        // From the top left corner to the bottom right one.
        QLinearGradient gradient(QPointF(0, 0), QPointF(w, h));
        gradient.setColorAt(
            0, workingColor(blended(palette.dark, palette.edge, 0.35), profile, (0.1 + 0.1 * i) * t));
        gradient.setColorAt(0.34,
            workingColor(blended(palette.dominant, palette.average, 0.22), profile, (0.1 + 0.1 * i) * t));
        gradient.setColorAt(0.72,
            workingColor(blended(palette.intense, palette.vibrant, 0.28), profile, (0.12 + 0.1 * i) * t));
        gradient.setColorAt(
            1, workingColor(blended(palette.edge, palette.dark, 0.3), profile, (0.12 + 0.1 * i) * t));
        painter.fillRect(QRectF(0, 0, w, h), gradient);
    });
    const vips::VImage glow = paintedLayer(reducedSize, scale, [&](QPainter& painter) {
        const QColor light = blended(palette.vibrant, palette.light, 0.35);
        // Right of the centre and above it.
        QRadialGradient gradient(
            QPointF(w / 2 + 0.18 * w, h / 2 - 0.12 * h), (0.46 + 0.08 * i) * std::max(w, h));
        gradient.setColorAt(0, workingColor(light, profile, (0.12 + 0.1 * i) * t));
        // The same colour at zero opacity, so the glow fades out without changing hue and adds
        // nothing beyond its radius.
        gradient.setColorAt(1, workingColor(light, profile, 0));
        painter.fillRect(QRectF(0, 0, w, h), gradient);
    });
    const auto rgb = [](const vips::VImage& layer) {
        return layer.extract_band(0, vips::VImage::option()->set("n", 3));
    };
    // The layers are premultiplied, so the wash is added as it is and only the backdrop is
    // weighted by what the wash leaves uncovered.
    vips::VImage result = rgb(wash) + backdrop * (1.0 - wash.extract_band(3));
    // Screen: lightens by the layer's colour, never darkens.
    return result + rgb(glow) * (1.0 - result);
}

// Saturation about the luminance, then brightness, then contrast about mid grey: one affine map.
vips::VImage colorControls(const vips::VImage& rgb, const ToneValues& tone)
{
    // The luminance weights sum to 1, which keeps greys grey at any saturation.
    const double lr = 0.2125, lg = 0.7154, lb = 0.0721;
    const double s = tone.saturation;
    const double c = tone.contrast;
    // One row per output channel. Each row sums to the contrast, so a grey v becomes c * v before
    // the offset.
    const std::vector<double> matrix {
        c * (lr + s * (1 - lr)),
        c * (lg - s * lg),
        c * (lb - s * lb),
        c * (lr - s * lr),
        c * (lg + s * (1 - lg)),
        c * (lb - s * lb),
        c * (lr - s * lr),
        c * (lg - s * lg),
        c * (lb + s * (1 - lb)),
    };
    // libvips does not copy the vector's memory, so copy_memory gives the matrix its own before
    // the vector goes away.
    const vips::VImage recombination = vips::VImage::new_from_memory(
        const_cast<double*>(matrix.data()), matrix.size() * sizeof(double), 3, 3, 1, VIPS_FORMAT_DOUBLE)
                                           .copy_memory();
    // Expands c * (v + brightness - 0.5) + 0.5. With contrast 0.96 and brightness -0.04 the offset
    // is -0.0384 + 0.02 = -0.0184, and mid grey 0.5 becomes 0.4616.
    const double offset = c * tone.brightness + 0.5 * (1 - c);
    return rgb.recomb(recombination) + offset;
}

// The palette is optional: when libvips fails here the backdrop is still made, only without its
// tint.
std::optional<ColorExtractor::Result> paletteOf(const EngineImage& photo)
{
    try {
        return ColorExtractor::extract(displayImage(downscaled(photo, 64)));
    } catch (const vips::VError&) {
        return std::nullopt;
    }
}

vips::VImage rgbBands(const vips::VImage& image)
{
    return image.bands() > 3 ? image.extract_band(0, vips::VImage::option()->set("n", 3)) : image;
}

// The reduced backdrop in 0...1: the photo enlarged to cover the canvas, graded, blurred and tinted.
vips::VImage reducedBackdrop(const EngineImage& photo, const QSize& canvas, int factor,
    const QSize& reducedSize, double blurRadius, const NimbusLook& look, const ToneValues& tone)
{
    const double focus = fractionOf(look.focusPercent, 1.0);
    // The larger ratio makes the photo cover both sides, and focus zooms in by up to 34 percent
    // more. A 2000 x 1000 photo on a 1000 x 1000 canvas gives 1, or 1.17 at 50 percent focus.
    const double cover = std::max(double(canvas.width()) / std::max(1, photo.width()),
                             double(canvas.height()) / std::max(1, photo.height()))
        * (1 + 0.34 * focus);
    // Goes straight to the reduced size, never through a canvas-sized picture. With cover 1.17 and
    // factor 18 the scale is 0.065, so 2000 x 1000 becomes 130 x 65.
    const vips::VImage scaled = rgbBands(photo.pixels).resize(cover / factor);
    // Negative when the photo overhangs, and embed then crops it evenly: (56 - 130) / 2 = -37.
    // Should rounding leave a gap, the copied edge pixels fill it.
    const int left = int(std::round((reducedSize.width() - scaled.width()) / 2.0));
    const int top = int(std::round((reducedSize.height() - scaled.height()) / 2.0));
    const vips::VImage placed = scaled.embed(left, top, reducedSize.width(), reducedSize.height(),
        vips::VImage::option()->set("extend", VIPS_EXTEND_COPY));
    const vips::VImage graded = colorControls(placed.cast(VIPS_FORMAT_FLOAT) / photo.maxValue(), tone);
    // The edges continue outwards, so the blur does not darken them.
    const double sigma = blurRadius / factor;
    // In reduced pixels, 3.5 standard deviations take in practically all of the Gaussian. The
    // caller's factor keeps sigma from 3 to just under 3.5, so the border is at most 14 pixels.
    const int pad = int(std::ceil(3.5 * sigma)) + 1;
    vips::VImage blurred
        = graded
              .embed(pad, pad, reducedSize.width() + 2 * pad, reducedSize.height() + 2 * pad,
                  vips::VImage::option()->set("extend", VIPS_EXTEND_COPY))
              .gaussblur(sigma,
                  vips::VImage::option()->set("precision", VIPS_PRECISION_FLOAT)->set("min_ampl", 0.002))
              .extract_area(pad, pad, reducedSize.width(), reducedSize.height());
    // Runs the chain once here, so the tinting steps that read the backdrop more than once do not
    // repeat the blur.
    return blurred.copy_memory();
}

// Source-over of a picture with alpha onto an opaque one of the same size, both at the same depth.
vips::VImage over(const vips::VImage& top, const vips::VImage& under, double maxValue, bool deep)
{
    // The top picture's colours are not premultiplied, hence the multiplication by alpha below.
    // The result is given full alpha because the lower picture is opaque.
    const vips::VImage alpha = top.extract_band(3).cast(VIPS_FORMAT_FLOAT) / maxValue;
    const vips::VImage rgb = rgbBands(top).cast(VIPS_FORMAT_FLOAT) * alpha
        + rgbBands(under).cast(VIPS_FORMAT_FLOAT) * (1.0 - alpha);
    return toDepth(rgb.bandjoin_const({maxValue}), deep);
}

} // namespace

double nimbusStrength(double intensityPercent)
{
    // 42 percent gives 16.8 / 100 = 0.168; from 100 percent upwards it stays at 0.4.
    return std::max(0.0, std::min(40.0, 0.4 * intensityPercent)) / 100.0;
}

QColor nimbusEdgeGlowColor(const QColor& fillColor, NimbusTone tone)
{
    // The strength passed is 0 because the white fraction depends on the tone alone.
    return blended(fillColor.toRgb(), QColor(Qt::white), toneValues(tone, 0).glowWhiteFraction);
}

// Only the backdrop has a fallback; a libvips error in the glow, shadow or final placing reaches
// the caller. A bordered image with alpha has to lie wholly inside the canvas, since the area
// under it is cut out to blend with.
EngineImage drawNimbusCanvas(const EngineImage& bordered, const EngineImage& photo, const QSize& canvasSize,
    const QPoint& at, const NimbusLook& look, const QColor& fillColor)
{
    const double k = nimbusStrength(look.intensityPercent);
    const ToneValues tone = toneValues(look.tone, k);
    const QByteArray& profile = bordered.workingProfile;
    const bool deep = bordered.isDeep();
    const double maxValue = bordered.maxValue();
    const int cw = canvasSize.width();
    const int ch = canvasSize.height();

    // The backdrop holds no detail finer than its blur, so it is made on a grid a few pixels per
    // standard deviation and enlarged smoothly at the end.
    const double blurRadius = std::clamp((0.04 + 0.095 * k) * std::min(cw, ch), 18.0, 180.0);
    // The radius is at least 18 and at most 180, so the factor runs from 6 to 60. A 1000 pixel
    // short side at k = 0.168 gives a radius of 55.96 and a factor of 18.
    const int factor = std::max(1, int(std::floor(blurRadius / 3.0)));
    // Rounded up so that the grid covers the whole canvas: 1000 / 18 becomes 56 cells, which span
    // 1008 pixels.
    const QSize reducedSize((cw + factor - 1) / factor, (ch + factor - 1) / factor);

    vips::VImage background; // 3 bands, float 0...1, canvas size
    try {
        const std::optional<ColorExtractor::Result> palette = paletteOf(photo);
        vips::VImage reduced
            = reducedBackdrop(photo, canvasSize, factor, reducedSize, blurRadius, look, tone);
        if (palette)
            reduced = withPaletteOverlay(
                reduced, reducedSize, 1.0 / factor, canvasSize, *palette, tone, k, profile);
        // Same as laying black over the backdrop at the veil's opacity.
        reduced = reduced * (1.0 - tone.veilAlpha);
        if (tone.screenAlpha)
            reduced = reduced + (1.0 - reduced) * *tone.screenAlpha;
        // Forces the reduced chain to be computed inside the try, so a failure in it leads to the
        // plain fill instead of surfacing when the canvas is read.
        reduced = reduced.copy_memory();
        // Reduced pixel centres sit at (x + 0.5) * factor on the canvas.
        background = reduced.affine({double(factor), 0, 0, double(factor)},
            vips::VImage::option()
                ->set("interpolate", vips::VInterpolate::new_from_name("bilinear"))
                ->set("odx", 0.5 * factor - 0.5)
                ->set("ody", 0.5 * factor - 0.5)
                ->set("oarea", std::vector<int> {0, 0, cw, ch})
                ->set("extend", VIPS_EXTEND_COPY));
    } catch (const vips::VError&) {
        // Gives the same three float bands at canvas size as the normal path, so the glow and
        // shadow code need not know which one was taken.
        const std::array<double, 4> fill = WorkingColorSpace::components(fillColor, profile);
        background
            = vips::VImage::black(cw, ch, vips::VImage::option()->set("bands", 3)).cast(VIPS_FORMAT_FLOAT)
            + std::vector<double> {fill[0], fill[1], fill[2]};
    }

    const QRect whole(0, 0, cw, ch);
    const QRect content(at, QSize(bordered.width(), bordered.height()));
    // Glow and shadow scale with the short side of the framed picture, with lower bounds for small
    // ones. For 800 pixels at k = 0.168 the blurs are 16.6 and 5.3.
    const double s = std::min(bordered.width(), bordered.height());
    const double glowBlur = std::max(8.0, s * (0.018 + 0.016 * k));
    const double shadowBlur = std::max(4.0, s * (0.006 + 0.004 * k));

    // The bordered image's silhouette on the canvas, and the rings alone (the photo's place cut out).
    vips::VImage silhouette;
    // Either branch yields one 8-bit band the size of the canvas, 255 where the picture is opaque
    // and 0 around it; a 16-bit alpha is shifted down to fit.
    if (bordered.hasAlpha()) {
        vips::VImage alpha = bordered.pixels.extract_band(3);
        if (deep)
            alpha = (alpha >> 8).cast(VIPS_FORMAT_UCHAR);
        silhouette = alpha.embed(at.x(), at.y(), cw, ch);
    } else {
        silhouette = shapeMask({}, content, 0, canvasSize);
    }
    // The photo is taken to be centred in the bordered image; an odd difference is rounded, so
    // (1000 - 901) / 2 = 49.5 becomes 50.
    const int photoX = at.x() + int(std::round((bordered.width() - photo.width()) / 2.0));
    const int photoY = at.y() + int(std::round((bordered.height() - photo.height()) / 2.0));
    // Zeroing the photo's area makes the glow spread from the frame alone. With an empty photo
    // there is nothing to cut out, and the whole silhouette is used.
    const vips::VImage rings = photo.width() > 0 && photo.height() > 0
        ? silhouette.insert(
            vips::VImage::black(photo.width(), photo.height()).cast(VIPS_FORMAT_UCHAR), photoX, photoY)
        : silhouette;

    // The glow, screened onto the background outside the bordered image only.
    const int glowReach = int(std::ceil(2.4 * glowBlur));
    // Clipped to the canvas because extract_area refuses an area that reaches outside its image.
    const QRect glowRect = content.adjusted(-glowReach, -glowReach, glowReach, glowReach).intersected(whole);
    if (!glowRect.isEmpty()) {
        const QColor glow = nimbusEdgeGlowColor(fillColor, look.tone);
        const std::array<double, 4> glowRGB = WorkingColorSpace::components(glow, profile);
        // Falls to 0 under opaque parts and stays fractional along soft edges, so the glow meets a
        // rounded corner without a hard seam.
        const vips::VImage outside = 1.0
            - silhouette.extract_area(glowRect.x(), glowRect.y(), glowRect.width(), glowRect.height())
                    .cast(VIPS_FORMAT_FLOAT)
                / 255.0;
        const vips::VImage glowAlpha
            = blurredCoverage(rings, glowBlur, {}, glowRect) * outside * tone.glowAlpha;
        const vips::VImage piece
            = background.extract_area(glowRect.x(), glowRect.y(), glowRect.width(), glowRect.height());
        // The one-band opacity times the three colour values gives three bands, screened onto the
        // piece: the brighter the backdrop, the less is added.
        const vips::VImage lit
            = piece + glowAlpha * std::vector<double> {glowRGB[0], glowRGB[1], glowRGB[2]} * (1.0 - piece);
        background = background.insert(lit, glowRect.x(), glowRect.y());
    }

    // A faint shadow all around the bordered image lifts it off the backdrop.
    const double sigma = shadowBlur / shadowBlurPerSigma;
    const int shadowReach = int(std::ceil(3.5 * sigma)) + 2;
    const QRect shadowRect
        = content.adjusted(-shadowReach, -shadowReach, shadowReach, shadowReach).intersected(whole);
    if (!shadowRect.isEmpty()) {
        // At most 0.08 + 0.06 * 0.4 = 0.104, so even full coverage darkens the backdrop by only
        // about a tenth. It uses the whole silhouette, not the rings.
        const vips::VImage shade = blurredCoverage(silhouette, sigma, {}, shadowRect) * (0.08 + 0.06 * k);
        const vips::VImage piece = background.extract_area(
            shadowRect.x(), shadowRect.y(), shadowRect.width(), shadowRect.height());
        background = background.insert(piece * (1.0 - shade), shadowRect.x(), shadowRect.y());
    }

    vips::VImage canvas = toDepth(background * maxValue, deep);
    if (bordered.hasAlpha()) {
        // The picture brings four bands, so the canvas gets an opaque alpha to match before
        // anything is inserted.
        canvas = withInterpretation(canvas.bandjoin_const({maxValue}), deep);
        // Drawn twice over its shadow, once with it and once without.
        const vips::VImage under = canvas.extract_area(at.x(), at.y(), bordered.width(), bordered.height());
        // Two passes make soft edges denser: an alpha of 0.5 covers 0.75 in the end, while 0 and
        // full alpha stay the same.
        const vips::VImage once = over(bordered.pixels, under, maxValue, deep);
        canvas = canvas.insert(over(bordered.pixels, once, maxValue, deep), at.x(), at.y());
    } else {
        // Without alpha the pixels simply replace the canvas beneath them.
        canvas = canvas.insert(bordered.pixels, at.x(), at.y());
    }
    return {withInterpretation(canvas, deep), profile};
}

} // namespace BorderStages
