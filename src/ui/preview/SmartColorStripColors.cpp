/*
 * Each colour getter holds one literal for light and one for dark and returns the one for the
 * scheme passed in; the blend works on any two colours, and no state is kept.
 */
#include "SmartColorStripColors.h"

#include "SchemeColor.h"

namespace SmartColorStripColors {

QColor mixed(const QColor& from, const QColor& to, double t)
{
    // Each channel moves linearly: from 0.2 to 0.6 at t = 0.25 gives 0.3. Nothing clamps t here,
    // so callers keep it within 0...1.
    const auto channel = [t](double a, double b) { return float(a + (b - a) * t); };
    return QColor::fromRgbF(channel(from.redF(), to.redF()), channel(from.greenF(), to.greenF()),
        channel(from.blueF(), to.blueF()), channel(from.alphaF(), to.alphaF()));
}

QColor controlBackground(ColorScheme scheme)
{
    return SchemeColor {QColor(Qt::white), QColor::fromRgbF(0.12f, 0.12f, 0.13f)}.in(scheme);
}

QColor separator(ColorScheme scheme)
{
    return SchemeColor {QColor::fromRgbF(0, 0, 0, 0.1f), QColor::fromRgbF(1, 1, 1, 0.1f)}.in(scheme);
}

QColor placeholder(ColorScheme scheme)
{
    return SchemeColor {QColor::fromRgbF(0, 0, 0, 0.26f), QColor::fromRgbF(1, 1, 1, 0.25f)}.in(scheme);
}

} // namespace SmartColorStripColors
