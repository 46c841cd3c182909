#include "BorderProcessor+AdjustmentsInternal.h"
#include "BorderProcessor+BlackAndWhite.h"
#include "ImageEditSettings.h"

#include <algorithm>
#include <cmath>

using vips::VImage;

namespace BorderStages {

namespace {

using Weights = std::array<double, 3>;

VImage greyOf(const VImage& rgb, Weights weights)
{
    return rgb.recomb(VImage::new_matrix(3, 1, weights.data(), 3));
}

// --- The image editor's monochrome conversion ------------------------------------------------------

Weights presetWeights(ImageEditBlackAndWhitePreset preset)
{
    switch (preset) {
    case ImageEditBlackAndWhitePreset::highContrast:
        return {0.38, 0.45, 0.17};
    case ImageEditBlackAndWhitePreset::matte:
        return {0.33, 0.54, 0.13};
    case ImageEditBlackAndWhitePreset::neutral:
        break;
    }
    return {0.299, 0.587, 0.114};
}

// The preset's own curve after its contrast: a deeper black and a brighter upper range for high
// contrast; a lifted black and a softened white for matte.
std::optional<FivePoints> presetCurve(ImageEditBlackAndWhitePreset preset)
{
    switch (preset) {
    case ImageEditBlackAndWhitePreset::highContrast:
        return FivePoints {{{0, 0}, {0.25, 0.22}, {0.5, 0.5}, {0.75, 0.79}, {1, 0.995}}};
    case ImageEditBlackAndWhitePreset::matte:
        return FivePoints {{{0, 0.055}, {0.25, 0.285}, {0.5, 0.54}, {0.75, 0.79}, {1, 0.985}}};
    case ImageEditBlackAndWhitePreset::neutral:
        break;
    }
    return std::nullopt;
}

double presetContrastOffset(ImageEditBlackAndWhitePreset preset)
{
    switch (preset) {
    case ImageEditBlackAndWhitePreset::highContrast:
        return 8;
    case ImageEditBlackAndWhitePreset::matte:
        return -7;
    case ImageEditBlackAndWhitePreset::neutral:
        break;
    }
    return 0;
}

// --- The border panel's look -----------------------------------------------------------------------

std::optional<Weights> filterWeights(BlackAndWhiteColorFilter filter)
{
    switch (filter) {
    case BlackAndWhiteColorFilter::yellow:
        return Weights {0.42, 0.46, 0.12};
    case BlackAndWhiteColorFilter::red:
        return Weights {0.6, 0.3, 0.1};
    case BlackAndWhiteColorFilter::green:
        return Weights {0.25, 0.65, 0.1};
    case BlackAndWhiteColorFilter::blue:
        return Weights {0.2, 0.25, 0.55};
    case BlackAndWhiteColorFilter::none:
        break;
    }
    return std::nullopt;
}

struct LookShape
{
    double contrast;
    double brightness;
    bool fades;
};

double between(double first, double second, double k)
{
    return first + (second - first) * k;
}

// Each look runs from its first values at strength 0 to its second at strength 1. Matte gains a
// little contrast as it grows while its lift falls and its fade deepens.
LookShape lookShape(BlackAndWhiteLook look, double k)
{
    switch (look) {
    case BlackAndWhiteLook::highContrast:
        return {between(1.0, 1.3, k), between(0.01, -0.006, k), false};
    case BlackAndWhiteLook::matte:
        return {between(0.86, 0.92, k), between(0.06, 0.03, k), true};
    case BlackAndWhiteLook::neutral:
        break;
    }
    return {between(1.0, 1.14, k), 0, false};
}

FivePoints fadeCurve(double k)
{
    return {{{0, 0.05 * k}, {0.25, 0.25 + 0.02 * k}, {0.5, 0.5 + 0.03 * k}, {0.75, 0.75 + 0.035 * k},
        {1, 1 - 0.015 * k}}};
}

} // namespace

Weights imageEditGreyWeights(const ImageEditSettings& settings)
{
    const Weights base = presetWeights(settings.blackAndWhitePreset);
    const double red = settings.channelMixRed / 100;
    const double yellow = settings.channelMixYellow / 100;
    const double green = settings.channelMixGreen / 100;
    const double blue = settings.channelMixBlue / 100;
    // Yellow is red and green light, so it feeds both; green and blue act a little harder than red.
    Weights weights {std::max(0.0, base[0] + red + 0.5 * yellow),
        std::max(0.0, base[1] + 1.1 * green + 0.75 * yellow), std::max(0.0, base[2] + 1.1 * blue)};
    // Pull a sum away from 1 only a tenth of the way back, so a strong mix still brightens or darkens.
    const double sum = weights[0] + weights[1] + weights[2];
    if (sum > 0.001) {
        for (double& weight : weights)
            weight *= 0.9 + 0.1 / sum;
    }
    return weights;
}

void applyImageEditBlackAndWhite(WorkingPicture& linearPicture, const ImageEditSettings& settings)
{
    const Weights weights = imageEditGreyWeights(settings);
    linearPicture.transform(
        [&](const VImage& values) { return values.bands() == 3 ? greyOf(values, weights) : values; });
    const ImageEditBlackAndWhitePreset preset = settings.blackAndWhitePreset;
    // The contrast curve limits its own strength, so an offset past the slider's end is harmless.
    applyLinearContrast(linearPicture, settings.contrast + presetContrastOffset(preset));
    if (const auto curve = presetCurve(preset))
        applyToneCurve(linearPicture, *curve);
    applyClarity(linearPicture, settings.clarity, true);
    linearPicture.convertToEncoded();
}

EngineImage applyBlackAndWhiteIfNeeded(const EngineImage& image, bool enabled, BlackAndWhiteLook look,
    double intensityPercent, BlackAndWhiteColorFilter colorFilter)
{
    if (!enabled)
        return image;
    // The strength grows with the square of the intensity, so the low end of the slider is gentle.
    const double x = clampedReal(intensityPercent / 100, 0, 1);
    const double k = x * x;
    const LookShape shape = lookShape(look, k);
    const std::optional<ToneCurve> fade
        = shape.fades && k > 0.0001 ? std::optional<ToneCurve>(ToneCurve(fadeCurve(k))) : std::nullopt;

    try {
        const VImage rgb
            = image.hasAlpha() ? image.pixels.extract_band(0, VImage::option()->set("n", 3)) : image.pixels;
        // The look works on the values as they are, not on linear light. Every filter's weights add up
        // to 1, so grey stays grey whatever the filter.
        const VImage grey = greyOf(rgb, filterWeights(colorFilter).value_or(lumaWeights));
        // The grey indexes the look's table with 16 bits whatever the depth, so that it is rounded
        // only once, to the picture's own depth, by the table.
        const VImage index = (grey * (65535.0 / image.maxValue())).rint().cast(VIPS_FORMAT_USHORT);
        const VImage table = lookupTable(65536, image.pixels.format(), [&](int code) {
            double value = (code / 65535.0 - 0.5) * shape.contrast + 0.5 + shape.brightness;
            if (fade)
                value = (*fade)(std::clamp(value, 0.0, 1.0));
            return value;
        });
        const VImage mapped = index.maplut(table);
        VImage result = VImage::bandjoin({mapped, mapped, mapped});
        if (image.hasAlpha())
            result = result.bandjoin(image.pixels.extract_band(3));
        result = result.copy(VImage::option()->set("interpretation", image.pixels.interpretation()));
        return EngineImage {result, image.workingProfile};
    } catch (const vips::VError&) {
        // The look is an embellishment: without it the picture still renders, in colour.
        return image;
    }
}

} // namespace BorderStages
