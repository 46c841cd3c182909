/*
 * Derives the dropdown colours from PanelColors on each call, except the card fill, whose two
 * values are set here; nothing is cached, so callers ask again after a scheme change.
 */
#include "CompactDropdownColors.h"

#include "PanelColors.h"

namespace CompactDropdownColors {

namespace {

// Scales the alpha the colour already has instead of replacing it: 0.5 at opacity 0.72 becomes
// 0.36.
QColor withOpacity(QColor color, double opacity)
{
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

} // namespace

QColor panelFill(ColorScheme scheme)
{
    return PanelColors::inputBoxFill.in(scheme);
}

QColor panelBorder(ColorScheme scheme)
{
    return PanelColors::raisedEdge.in(scheme);
}

QColor cardFill(ColorScheme scheme)
{
    return SchemeColor {QColor::fromRgbF(0.92f, 0.93f, 0.948f, 0.9f), QColor::fromRgbF(1, 1, 1, 0.06f)}.in(
        scheme);
}

QColor cardBorder(ColorScheme scheme)
{
    return PanelColors::hairline.in(scheme);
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
