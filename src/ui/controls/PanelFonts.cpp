#include "PanelFonts.h"

#include <QGuiApplication>
#include <QScreen>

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
