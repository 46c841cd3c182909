#pragma once
// One colour named for both appearances: a widget's own colour that differs between light and dark,
// kept as a named constant beside the widget instead of a choice written at each place it is drawn.

#include "ColorScheme.h"

#include <QColor>

struct SchemeColor
{
    QColor light;
    QColor dark;

    QColor in(ColorScheme scheme) const { return scheme == ColorScheme::dark ? dark : light; }
};
