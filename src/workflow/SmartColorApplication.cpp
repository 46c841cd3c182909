/*
 * Turns one picked colour into frame colours and a text label. The configuration is copied, the
 * copy's rings are painted by index and the copy is returned, so the caller's stays as it was. The
 * label is made once and shared by the painted rings.
 */
#include "SmartColorApplication.h"

namespace {

// From the 16-bit channel, so a colour made from 8-bit values gives those values back exactly
// instead of one less through the rounding of a floating-point product.
int truncatedEightBit(quint16 channel)
{
    // An 8-bit 200 is held as 200 * 257 = 51400, and 51400 * 255 / 65535 is 200 again. The largest
    // product, 65535 * 255, fits in 32 bits.
    return static_cast<int>(quint32(channel) * 255 / 65535);
}

} // namespace

QString smartColorLabel(const QColor& color)
{
    // Converted first, so a colour given as HSV or CMYK is labelled by its RGB channels.
    const QRgba64 rgb = color.toRgb().rgba64();
    return QStringLiteral("#%1%2%3")
        .arg(truncatedEightBit(rgb.red()), 2, 16, QLatin1Char('0'))
        .arg(truncatedEightBit(rgb.green()), 2, 16, QLatin1Char('0'))
        .arg(truncatedEightBit(rgb.blue()), 2, 16, QLatin1Char('0'))
        .toUpper();
}

BorderConfiguration applySmartColor(
    const BorderConfiguration& configuration, const QColor& color, SmartColorTarget target)
{
    BorderConfiguration result = configuration;
    const QString label = smartColorLabel(color);
    const auto paint = [&](qsizetype ring) {
        // Without this bound, painting ring 1 of a single-frame configuration would index past the
        // end.
        if (ring < result.layers.size()) {
            result.layers[ring].color = color;
            result.layers[ring].label = label;
        }
    };
    if (target == SmartColorTarget::primary || target == SmartColorTarget::both)
        paint(0);
    if (target == SmartColorTarget::secondary || target == SmartColorTarget::both)
        paint(1);
    return result;
}

std::optional<QColor> extractedColor(const ColorExtractor::Result& colors, SmartColorMode mode)
{
    switch (mode) {
    case SmartColorMode::none:
        return std::nullopt;
    case SmartColorMode::dominant:
        return colors.dominant;
    case SmartColorMode::vibrant:
        return colors.vibrant;
    case SmartColorMode::light:
        return colors.light;
    case SmartColorMode::dark:
        return colors.dark;
    case SmartColorMode::edge:
        return colors.edge;
    case SmartColorMode::average:
        return colors.average;
    case SmartColorMode::intense:
        return colors.intense;
    }
    return std::nullopt;
}
