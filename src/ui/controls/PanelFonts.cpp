#include "PanelFonts.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

double pixelSize(TypeRole role)
{
    switch (role) {
    case TypeRole::micro:
        return 8;
    case TypeRole::caption:
        return 9;
    case TypeRole::footnote:
        return 10;
    case TypeRole::label:
        return 10.5;
    case TypeRole::body:
        return 11;
    case TypeRole::callout:
        return 12;
    case TypeRole::headline:
        return 13;
    case TypeRole::title:
        return 15;
    case TypeRole::largeTitle:
        return 18;
    }
    return 11;
}

QFont panelFont(double pixels, QFont::Weight weight)
{
    QFont font = QGuiApplication::font();
    // Whole pixels go in as pixels; a half-pixel size can only be reached through the screen's
    // logical resolution, which is what Qt turns points into pixels with.
    if (pixels == std::floor(pixels)) {
        font.setPixelSize(int(pixels));
    } else {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
        font.setPointSizeF(pixels * 72.0 / dpi);
    }
    font.setWeight(weight);
    return font;
}

QFont panelFont(TypeRole role, QFont::Weight weight)
{
    return panelFont(pixelSize(role), weight);
}

QFont fittedPanelFont(
    const QString& text, double pixels, QFont::Weight weight, double room, double minimumScale)
{
    QFont font = panelFont(pixels, weight);
    const double natural = QFontMetricsF(font).horizontalAdvance(text);
    if (natural <= room || natural <= 0)
        return font;
    // Glyph widths do not scale exactly with the size, so step down from the proportional guess
    // until the text fits.
    double scale = std::max(minimumScale, room / natural);
    font = panelFont(pixels * scale, weight);
    while (scale > minimumScale && QFontMetricsF(font).horizontalAdvance(text) > room) {
        scale = std::max(minimumScale, scale - 0.01);
        font = panelFont(pixels * scale, weight);
    }
    return font;
}
