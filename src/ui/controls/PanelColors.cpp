/*
 * Supplies the panels' colours for an appearance and adjusts colours until they stand out from
 * their background. The contrast functions build on each other: composited() flattens a
 * translucent colour, contrastRatio() compares opaque ones, and reaching() repeats both at rising
 * opacity; legibleOn() and swatchEdge() call it with their own thresholds. palette() lays the
 * scheme's surfaces and text over the application's palette. Nothing is cached here, so a change
 * of the application's palette shows at the next call.
 */
#include "PanelColors.h"

#include "AppThemePalette.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace PanelColors {

QColor barBackground(ColorScheme scheme)
{
    return SchemeColor {
        QColor::fromRgbF(0.95f, 0.96f, 0.98f, 0.98f), QColor::fromRgbF(0.11f, 0.12f, 0.14f, 0.98f)}
        .in(scheme);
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
    // The product has to stay between 0 and 1, the range of an alpha: 0.92 with a factor of 0.5
    // becomes 0.46.
    color.setAlphaF(float(color.alphaF() * factor));
    return color;
}

QColor secondaryText(ColorScheme scheme)
{
    return SchemeColor {QColor::fromRgbF(0, 0, 0, 0.6f), QColor::fromRgbF(1, 1, 1, 0.6f)}.in(scheme);
}

QColor composited(const QColor& over, const QColor& under)
{
    // The alpha of `under` is ignored. Black at 0.6 over white gives 0 * 0.6 + 1 * 0.4 = 0.4 in
    // each channel.
    const double a = over.alphaF();
    const auto mix = [a](double top, double bottom) { return float(top * a + bottom * (1 - a)); };
    return QColor::fromRgbF(
        mix(over.redF(), under.redF()), mix(over.greenF(), under.greenF()), mix(over.blueF(), under.blueF()));
}

double contrastRatio(const QColor& a, const QColor& b)
{
    // Undoes the sRGB transfer curve, since luminance is a weighted sum of linear light. White
    // comes to 1 and black to 0, so their ratio is 1.05 / 0.05 = 21. Alpha plays no part, so a
    // translucent colour must go through composited() first.
    const auto channel
        = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const auto luminance = [&channel](const QColor& c) {
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double first = luminance(a);
    const double second = luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

QColor legibleOn(const QColor& text, const QColor& background)
{
    return reaching(text, background, legibleContrast);
}

QColor reaching(const QColor& color, const QColor& background, double ratio)
{
    // Rebuilt without its alpha, so the ratio is measured against the background as if it were
    // opaque.
    const QColor base = QColor::fromRgbF(background.redF(), background.greenF(), background.blueF());
    QColor colour = color;
    // Opacity in hundredths, so the colour stays as close to the given one as reaches the ratio.
    for (int step = int(std::ceil(color.alphaF() * 100)); step <= 100; ++step) {
        colour.setAlphaF(float(std::max<double>(color.alphaF(), step / 100.0)));
        if (contrastRatio(composited(colour, base), base) >= ratio)
            return colour;
    }
    // Even full opacity fell short: the caller gets the opaque colour, with no sign that the ratio
    // was missed.
    return colour;
}

QColor swatchEdge(const QColor& fill, const QColor& background, const QColor& usual)
{
    const QColor base = QColor::fromRgbF(background.redF(), background.greenF(), background.blueF());
    // A translucent fill is judged as it looks on the background, not by its raw channels.
    if (contrastRatio(composited(fill, base), base) >= discernibleContrast)
        return usual;
    // Alpha starts at 0, where the edge equals the background and the ratio is 1, so the search in
    // reaching() finds the faintest edge that will do.
    const QColor white = QColor::fromRgbF(1, 1, 1, 0);
    const QColor black = QColor::fromRgbF(0, 0, 0, 0);
    // The two ratios multiply to 21, so the larger is at least about 4.58 and the 3.1 asked for
    // below is within reach.
    const QColor tone = contrastRatio(Qt::white, base) >= contrastRatio(Qt::black, base) ? white : black;
    // A little to spare: the edge is drawn in whole steps of 1/255 and smoothed at its curves.
    return reaching(tone, base, discernibleContrast + 0.1);
}

QColor cardFill(ColorScheme scheme)
{
    return SchemeColor {
        QColor::fromRgbF(0.95f, 0.958f, 0.972f, 0.99f), QColor::fromRgbF(0.18f, 0.19f, 0.22f, 0.98f)}
        .in(scheme);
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
    // Starting from a copy keeps the roles not set below, such as the highlight, as the
    // application has them.
    QPalette palette = QApplication::palette();
    const QColor window
        = dark ? QColor::fromRgbF(0.11f, 0.12f, 0.14f) : QColor::fromRgbF(0.95f, 0.96f, 0.98f);
    const QColor text = primaryText(scheme);
    const QColor base = dark ? QColor::fromRgbF(0.15f, 0.16f, 0.18f) : QColor(Qt::white);
    const QColor button
        = dark ? QColor::fromRgbF(0.20f, 0.21f, 0.24f) : QColor::fromRgbF(0.90f, 0.91f, 0.93f);
    // Both groups get the same colours, so a window keeps its look when it loses the focus.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, window);
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Base, base);
        palette.setColor(group, QPalette::AlternateBase, window);
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::Button, button);
        palette.setColor(group, QPalette::ButtonText, text);
    }
    // A control out of reach keeps the appearance's surfaces, with its text dimmed: the desktop's
    // own disabled colours belong to its appearance, which may be the other one.
    const QColor dimmed = withOpacity(text, 0.5);
    // Base and button take the window's colour too, so a disabled field or button does not stand
    // out as a surface of its own.
    palette.setColor(QPalette::Disabled, QPalette::Window, window);
    palette.setColor(QPalette::Disabled, QPalette::Base, window);
    palette.setColor(QPalette::Disabled, QPalette::AlternateBase, window);
    palette.setColor(QPalette::Disabled, QPalette::Button, window);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, dimmed);
    return palette;
}

} // namespace PanelColors
