#include "PresetBarColors.h"

#include "PanelColors.h"

namespace PresetBarColors {

QColor cardFill(ColorScheme scheme)
{
    return scheme == ColorScheme::dark ? QColor::fromRgbF(0.15f, 0.16f, 0.18f, 0.98f)
                                       : QColor::fromRgbF(0.98f, 0.985f, 0.992f, 0.99f);
}

QColor cardStroke(ColorScheme scheme)
{
    return scheme == ColorScheme::dark ? QColor::fromRgbF(1, 1, 1, 0.10f) : QColor::fromRgbF(0, 0, 0, 0.09f);
}

QColor trayFill(ColorScheme scheme)
{
    return scheme == ColorScheme::dark ? QColor::fromRgbF(0, 0, 0, 0.16f)
                                       : QColor::fromRgbF(0.93f, 0.94f, 0.958f, 0.96f);
}

QColor trayStroke(ColorScheme scheme)
{
    return scheme == ColorScheme::dark ? QColor::fromRgbF(1, 1, 1, 0.08f) : QColor::fromRgbF(0, 0, 0, 0.09f);
}

QColor slotIndicatorFill(
    int index, std::optional<int> activeIndex, std::optional<int> modifiedIndex, ColorScheme scheme)
{
    if (modifiedIndex == index) {
        QColor red = PanelColors::standardRed();
        red.setAlphaF(0.78f);
        return red;
    }
    if (activeIndex == index) {
        QColor accent = PanelColors::accent();
        accent.setAlphaF(0.92f);
        return accent;
    }
    QColor faint = PanelColors::primaryText(scheme);
    faint.setAlphaF(faint.alphaF() * 0.18f);
    return faint;
}

} // namespace PresetBarColors
