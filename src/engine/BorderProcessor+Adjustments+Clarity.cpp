// Clarity (local contrast or softening) and the blending it shares with the other adjustments.

#include "BorderProcessor+AdjustmentsInternal.h"

#include <algorithm>
#include <cmath>

using vips::VImage;

namespace BorderStages {

namespace {

// The luminosity blend keeps its classic weights, so that it behaves like the blend mode of the same
// name in other editors.
constexpr std::array<double, 3> luminosityBlendWeights {0.3, 0.59, 0.11};

struct ClarityShape
{
    double blurRadius; // the blur that the overlay compares against (or that softens)
    double sharpness;
    double sharpenRadius;
    double opacity;
};

// Strength s runs from 0 to 1; the monochrome shape works harder because grey detail has no colour
// contrast to carry it.
ClarityShape localContrastShape(double s, bool monochrome)
{
    if (monochrome)
        return {2.35 * s + 1.15, 0.18 + 0.44 * s, 1.05 * s + 0.85, 0.6 * s + 0.2};
    return {1.9 * s + 1.0, 0.12 + 0.34 * s, 0.85 * s + 0.75, 0.5 * s + 0.2};
}

ClarityShape softeningShape(double s, bool monochrome)
{
    if (monochrome)
        return {1.75 * s + 0.45, 0, 0, std::min(0.32 * s + 0.1, 0.42)};
    return {1.35 * s + 0.4, 0, 0, std::min(0.24 * s + 0.1, 0.34)};
}

VImage weighted(const VImage& rgb, const std::array<double, 3>& weights)
{
    std::array<double, 3> matrix = weights;
    return rgb.recomb(VImage::new_matrix(3, 1, matrix.data(), 3));
}

VImage blurred(const VImage& values, double radius)
{
    // A low cut-off keeps the tails of the Gaussian: the default would clip a small blur to a few taps.
    return values.gaussblur(radius, VImage::option()->set("min_ampl", 0.005));
}

VImage smaller(const VImage& a, const VImage& b)
{
    return (a < b).ifthenelse(a, b);
}

VImage larger(const VImage& a, const VImage& b)
{
    return (a > b).ifthenelse(a, b);
}

// Overlay of `image` on `background`: multiply where the background is dark, screen where it is light.
VImage overlay(const VImage& image, const VImage& background)
{
    const VImage multiplied = image * background * 2.0;
    const VImage screened = 1.0 - (1.0 - image) * (1.0 - background) * 2.0;
    return (background <= 0.5).ifthenelse(multiplied, screened);
}

// The luminance of `image` on the hue and saturation of `background`; a colour pushed out of range
// is pulled back towards its grey, keeping that luminance.
VImage luminosity(const VImage& image, const VImage& background)
{
    const VImage targetLuminance = weighted(image, luminosityBlendWeights);
    const VImage colour = background + (targetLuminance - weighted(background, luminosityBlendWeights));
    const VImage luminance = weighted(colour, luminosityBlendWeights);
    const VImage lowest = smaller(smaller(colour[0], colour[1]), colour[2]);
    const VImage highest = larger(larger(colour[0], colour[1]), colour[2]);
    const VImage belowZero = (lowest < 0.0).ifthenelse(luminance / (luminance - lowest), 1.0);
    const VImage aboveOne = (highest > 1.0).ifthenelse((1.0 - luminance) / (highest - luminance), 1.0);
    const VImage lifted = luminance + (colour - luminance) * belowZero;
    return luminance + (lifted - luminance) * aboveOne;
}

// An unsharp mask on the luminance alone: every channel gets the same lift, so hues stay put.
VImage sharpenedLuminance(const VImage& values, double sharpness, double radius)
{
    const VImage luminance = values.bands() == 3 ? weighted(values, lumaWeights) : values;
    return values + (luminance - blurred(luminance, radius)) * sharpness;
}

} // namespace

VImage clampedDisplayRange(const VImage& values)
{
    return (values < 0.0).ifthenelse(0.0, (values > 1.0).ifthenelse(1.0, values));
}

VImage blend(const VImage& image, const VImage& background, double opacity)
{
    const double o = std::clamp(opacity, 0.0, 1.0);
    if (o <= 0.0001)
        return background;
    return background * (1.0 - o) + image * o;
}

void applyClarity(WorkingPicture& picture, double clarity, bool monochrome)
{
    if (std::abs(clarity / 60) <= 0.0001)
        return;
    const double t = std::clamp(clarity / 60, -1.0, 1.0);
    picture.transform([&](const VImage& input) {
        if (t < 0) {
            const ClarityShape shape = softeningShape(std::pow(-t, 1.1), monochrome);
            return blend(blurred(input, shape.blurRadius), input, shape.opacity);
        }
        const ClarityShape shape = localContrastShape(std::pow(t, 0.92), monochrome);
        VImage detail = overlay(input, blurred(input, shape.blurRadius));
        if (!monochrome && input.bands() == 3)
            detail = luminosity(detail, input);
        const VImage sharpened = sharpenedLuminance(detail, shape.sharpness, shape.sharpenRadius);
        return blend(clampedDisplayRange(sharpened), input, shape.opacity);
    });
}

} // namespace BorderStages
