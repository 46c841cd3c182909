#include "PanelColors.h"

#include "AppThemePalette.h"

#include <QApplication>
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

QColor primaryText(ColorScheme scheme, double factor)
{
    return withOpacity(primaryText(scheme), factor);
}

QColor withOpacity(QColor color, double factor)
{
    color.setAlphaF(float(color.alphaF() * factor));
    return color;
}

QColor secondaryText(ColorScheme scheme)
{
    return scheme == ColorScheme::dark ? QColor::fromRgbF(1, 1, 1, 0.6f) : QColor::fromRgbF(0, 0, 0, 0.6f);
}

QColor accent()
{
    return QGuiApplication::palette().color(QPalette::Highlight);
}

QColor standardGreen()
{
    return QColor::fromRgbF(0.20f, 0.78f, 0.35f);
}

QColor standardRed()
{
    return QColor::fromRgbF(1.0f, 0.23f, 0.19f);
}

QPalette palette(ColorScheme scheme)
{
    const bool dark = scheme == ColorScheme::dark;
    QPalette palette = QApplication::palette();
    const QColor window
        = dark ? QColor::fromRgbF(0.11f, 0.12f, 0.14f) : QColor::fromRgbF(0.95f, 0.96f, 0.98f);
    const QColor text = primaryText(scheme);
    const QColor base = dark ? QColor::fromRgbF(0.15f, 0.16f, 0.18f) : QColor(Qt::white);
    const QColor button
        = dark ? QColor::fromRgbF(0.20f, 0.21f, 0.24f) : QColor::fromRgbF(0.90f, 0.91f, 0.93f);
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, window);
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Base, base);
        palette.setColor(group, QPalette::AlternateBase, window);
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::Button, button);
        palette.setColor(group, QPalette::ButtonText, text);
    }
    return palette;
}

} // namespace PanelColors
