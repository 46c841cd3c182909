/*
 * Brings colours to whole 1/255 sRGB steps. Components are rounded to integers by quantized and
 * built into a QColor again by colorFromTriple, while srgbColor first converts from other colour
 * models. No state is kept, so the calls need no order.
 */
#include "BorderColorCoding.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace BorderColorCoding {

QColor fallbackColor()
{
    return QColor::fromRgbF(1, 1, 1, 1);
}

int quantized(double component)
{
    // NaN has to go first: std::clamp would pass it through, and casting it to int is undefined.
    if (std::isnan(component))
        return 0;
    // For example, 0.5 gives 127.5 and so 128. Clamping before the cast keeps huge or infinite
    // values within int.
    const double scaled = std::round(component * 255.0); // std::round rounds halves away from zero
    return static_cast<int>(std::clamp(scaled, 0.0, 255.0));
}

QColor colorFromTriple(const RGBTriple& triple, double alpha)
{
    return QColor::fromRgbF(std::clamp(triple.red, 0, 255) / 255.0f,
        std::clamp(triple.green, 0, 255) / 255.0f, std::clamp(triple.blue, 0, 255) / 255.0f,
        static_cast<float>(alpha));
}

namespace {
RGBTriple quantizedTriple(const QColor& rgb)
{
    return {quantized(rgb.redF()), quantized(rgb.greenF()), quantized(rgb.blueF())};
}

bool within(const RGBTriple& a, const RGBTriple& b, int steps)
{
    return std::abs(a.red - b.red) <= steps && std::abs(a.green - b.green) <= steps
        && std::abs(a.blue - b.blue) <= steps;
}
} // namespace

QColor srgbColor(const QColor& color)
{
    if (!color.isValid())
        return fallbackColor();
    const QColor rgb = color.toRgb();
    return colorFromTriple(quantizedTriple(rgb), rgb.alphaF());
}

RGBTriple rgbComponents(const QColor& color)
{
    return quantizedTriple(srgbColor(color));
}

QColor pickerColor(const QColor& picked, const std::optional<QColor>& currentColor)
{
    const bool rgbModel = picked.spec() == QColor::Rgb || picked.spec() == QColor::ExtendedRgb;
    const QColor literal
        = rgbModel ? colorFromTriple(quantizedTriple(picked), picked.alphaF()) : srgbColor(picked);
    if (!currentColor)
        return literal;
    const QColor converted = srgbColor(picked);
    const QColor current = srgbColor(*currentColor);
    const RGBTriple currentTriple = rgbComponents(current);
    // With a current red of 100, a pick of 103 keeps the current colour and 104 takes the picked
    // one; one channel out of reach is enough. Alpha is not compared.
    if (within(rgbComponents(literal), currentTriple, 3)
        || within(rgbComponents(converted), currentTriple, 3))
        return current;
    return literal;
}

QString hex(int red, int green, int blue)
{
    const auto component = [](int value) {
        return QStringLiteral("%1").arg(std::clamp(value, 0, 255), 2, 16, QLatin1Char('0')).toUpper();
    };
    return QLatin1Char('#') + component(red) + component(green) + component(blue);
}

} // namespace BorderColorCoding
