#pragma once
// The panel's colours for the light or the dark appearance.

#include "ColorScheme.h"

#include <QColor>

struct AppThemePalette
{
    ColorScheme colorScheme = ColorScheme::light;

    bool isDark() const { return colorScheme == ColorScheme::dark; }
    // White on dark, black on light, at 92 % opacity.
    QColor primaryText() const
    {
        return isDark() ? QColor::fromRgbF(1, 1, 1, 0.92f) : QColor::fromRgbF(0, 0, 0, 0.92f);
    }
};
