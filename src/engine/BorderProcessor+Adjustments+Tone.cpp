// The sRGB transfer, lookup tables and the tone-curve steps of the adjustments.

#include "BorderProcessor+AdjustmentsInternal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <glib.h>

using vips::VImage;

namespace BorderStages {

namespace {

// Below this the curves are indistinguishable from the identity.
constexpr double minimumStrength = 0.0001;

double limited(double value)
{
    return std::clamp(value, 0.0, 1.0);
}

// Drops the sign of the amount, so callers pick the direction themselves, and stops growing once
// the amount reaches the divisor. An exponent below 1 makes small amounts count for more: 25 with
// divisor 100 and exponent 0.86 gives about 0.30, not 0.25.
double strength(double amount, double divisor, double exponent)
{
    return std::pow(std::min(std::abs(amount) / divisor, 1.0), exponent);
}

FivePoints points(std::initializer_list<std::pair<double, double>> list)
{
    FivePoints result;
    // The list may hold five pairs at most, because the index runs straight into the fixed array.
    size_t i = 0;
    for (const auto& [x, y] : list)
        result[i++] = ToneCurvePoint {x, limited(y)};
    return result;
}

template <typename Sample>
VImage integerTable(
    int entries, VipsBandFormat format, double maxValue, const std::function<double(int)>& valueAt)
{
    // libvips takes over this buffer below and releases it with g_free, so it has to come from
    // g_malloc.
    auto* data = static_cast<Sample*>(g_malloc(sizeof(Sample) * entries));
    for (int i = 0; i < entries; ++i) {
        const double value = valueAt(i);
        // NaN would pass through the clamp and has no defined rounding, so it becomes 0 first.
        // With a maximum of 255, 0.5 gives 127.5 and rounds to 128.
        data[i] = static_cast<Sample>(std::lround(limited(std::isnan(value) ? 0.0 : value) * maxValue));
    }
    return VImage::new_from_memory_steal(data, sizeof(Sample) * entries, entries, 1, 1, format);
}

} // namespace

double srgbToLinear(double encoded)
{
    // The curve works on the magnitude and the sign returns at the end, because a fractional power
    // of a negative base is NaN. So 0.5 gives about 0.214 and -0.5 about -0.214.
    const double magnitude = std::abs(encoded);
    const double linear
        = magnitude <= 0.04045 ? magnitude / 12.92 : std::pow((magnitude + 0.055) / 1.055, 2.4);
    return std::copysign(linear, encoded);
}

double linearToSrgb(double linear)
{
    const double magnitude = std::abs(linear);
    const double encoded
        = magnitude <= 0.0031308 ? magnitude * 12.92 : 1.055 * std::pow(magnitude, 1.0 / 2.4) - 0.055;
    return std::copysign(encoded, linear);
}

VImage lookupTable(int entries, VipsBandFormat format, const std::function<double(int)>& valueAt)
{
    switch (format) {
    case VIPS_FORMAT_UCHAR:
        return integerTable<std::uint8_t>(entries, format, 255.0, valueAt);
    case VIPS_FORMAT_USHORT:
        return integerTable<std::uint16_t>(entries, format, 65535.0, valueAt);
    default: {
        // Float entries are not limited, so results below 0 or above 1 reach the next step intact.
        auto* data = static_cast<float*>(g_malloc(sizeof(float) * entries));
        for (int i = 0; i < entries; ++i)
            data[i] = static_cast<float>(valueAt(i));
        return VImage::new_from_memory_steal(data, sizeof(float) * entries, entries, 1, 1, VIPS_FORMAT_FLOAT);
    }
    }
}

std::optional<FivePoints> shadowTonePoints(double amount)
{
    const double c = strength(amount, 100, 0.86);
    if (c <= minimumStrength)
        return std::nullopt;
    // At amount 100, c is 1 and the levels at 0.12, 0.28 and 0.42 become 0.255, 0.385 and 0.438,
    // still in rising order.
    if (amount > 0)
        return points(
            {{0, 0}, {0.12, 0.12 + 0.135 * c}, {0.28, 0.28 + 0.105 * c}, {0.42, 0.42 + 0.018 * c}, {1, 1}});
    return points(
        {{0, 0}, {0.12, 0.12 - 0.052 * c}, {0.28, 0.28 - 0.034 * c}, {0.42, 0.42 - 0.006 * c}, {1, 1}});
}

std::optional<FivePoints> highlightTonePoints(double amount)
{
    const double c = strength(amount, 100, 0.86);
    if (c <= minimumStrength)
        return std::nullopt;
    // The first three points lie on the diagonal, which leaves levels up to 0.25 unchanged.
    if (amount > 0)
        return points({{0, 0}, {0.25, 0.25}, {0.5, 0.5}, {0.73, 0.73 + 0.125 * c}, {1, 1}});
    return points({{0, 0}, {0.25, 0.25}, {0.5, 0.5}, {0.73, 0.73 - 0.128 * c}, {1, 1 - 0.188 * c}});
}

std::optional<FivePoints> linearContrastPoints(double amount)
{
    const double c = strength(amount, 40, 0.82);
    if (c <= minimumStrength)
        return std::nullopt;
    // More contrast also lowers the white point a little; less contrast lifts the black point. The
    // upper pivot sits lower for more contrast than for less.
    if (amount > 0)
        return points(
            {{0, 0}, {0.22, 0.22 - 0.118 * c}, {0.5, 0.5}, {0.72, 0.72 + 0.11 * c}, {1, 1 - 0.046 * c}});
    return points({{0, 0.01 * c}, {0.22, 0.22 + 0.108 * c}, {0.5, 0.5}, {0.78, 0.78 - 0.108 * c}, {1, 1}});
}

void applyToneCurve(WorkingPicture& picture, const FivePoints& points)
{
    // The step runs later, when a table is built, so it owns its curve; the slopes are worked out
    // once, not for every entry.
    picture.map([curve = ToneCurve(points)](double value) { return curve(limited(value)); });
}

void applyShadowTone(WorkingPicture& picture, double amount)
{
    // Without a curve nothing is queued and values above 1 survive; even an identity curve would
    // cut them to 1.
    if (const auto curve = shadowTonePoints(amount))
        applyToneCurve(picture, *curve);
}

void applyHighlightTone(WorkingPicture& picture, double amount)
{
    if (const auto curve = highlightTonePoints(amount))
        applyToneCurve(picture, *curve);
}

void applyLinearContrast(WorkingPicture& picture, double amount)
{
    if (const auto curve = linearContrastPoints(amount))
        applyToneCurve(picture, *curve);
}

} // namespace BorderStages
