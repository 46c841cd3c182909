#include "CompactDropdownColors.h"

#include "PanelColors.h"

namespace CompactDropdownColors {

namespace {

QColor withOpacity(QColor color, double opacity)
{
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

} // namespace

QColor panelFill(ColorScheme scheme)
{
    return scheme == ColorScheme::dark ? QColor::fromRgbF(0.19f, 0.20f, 0.23f, 0.98f)
                                       : QColor::fromRgbF(0.995f, 0.997f, 1.0f, 0.99f);
}

QColor panelBorder(ColorScheme scheme)
{
    return scheme == ColorScheme::dark ? QColor::fromRgbF(1, 1, 1, 0.16f) : QColor::fromRgbF(0, 0, 0, 0.14f);
}

QColor cardFill(ColorScheme scheme)
{
    return scheme == ColorScheme::dark ? QColor::fromRgbF(1, 1, 1, 0.06f)
                                       : QColor::fromRgbF(0.92f, 0.93f, 0.948f, 0.9f);
}

QColor cardBorder(ColorScheme scheme)
{
    return scheme == ColorScheme::dark ? QColor::fromRgbF(1, 1, 1, 0.10f) : QColor::fromRgbF(0, 0, 0, 0.09f);
}

QColor dimmedText(ColorScheme scheme)
{
    return withOpacity(PanelColors::primaryText(scheme), 0.72);
}

QColor accent(double opacity)
{
    return withOpacity(PanelColors::accent(), opacity);
}

} // namespace CompactDropdownColors
