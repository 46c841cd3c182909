#include "SmartColorStripColors.h"

namespace SmartColorStripColors {

QColor mixed(const QColor& from, const QColor& to, double t)
{
    const auto channel = [t](double a, double b) { return float(a + (b - a) * t); };
    return QColor::fromRgbF(channel(from.redF(), to.redF()), channel(from.greenF(), to.greenF()),
        channel(from.blueF(), to.blueF()), channel(from.alphaF(), to.alphaF()));
}

QColor controlBackground(ColorScheme scheme)
{
    return scheme == ColorScheme::dark ? QColor::fromRgbF(0.12f, 0.12f, 0.13f) : QColor(Qt::white);
}

QColor separator(ColorScheme scheme)
{
    return scheme == ColorScheme::dark ? QColor::fromRgbF(1, 1, 1, 0.1f) : QColor::fromRgbF(0, 0, 0, 0.1f);
}

QColor placeholder(ColorScheme scheme)
{
    return scheme == ColorScheme::dark ? QColor::fromRgbF(1, 1, 1, 0.25f) : QColor::fromRgbF(0, 0, 0, 0.26f);
}

} // namespace SmartColorStripColors
