#include "PanelColors.h"

#include "AppThemePalette.h"

#include <QGuiApplication>
#include <QPalette>

namespace PanelColors {

QColor barBackground(ColorScheme scheme)
{
    return scheme == ColorScheme::dark ? QColor::fromRgbF(0.11f, 0.12f, 0.14f, 0.98f)
                                       : QColor::fromRgbF(0.95f, 0.96f, 0.98f, 0.98f);
}

QColor primaryText(ColorScheme scheme)
{
    return AppThemePalette {scheme}.primaryText();
}

QColor secondaryText(ColorScheme scheme)
{
    return scheme == ColorScheme::dark ? QColor::fromRgbF(1, 1, 1, 0.6f) : QColor::fromRgbF(0, 0, 0, 0.6f);
}

QColor accent()
{
    return QGuiApplication::palette().color(QPalette::Highlight);
}

} // namespace PanelColors
