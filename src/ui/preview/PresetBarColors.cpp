/*
 * Picks the preset bar's colours for a given scheme, partly from the panel's shared palette and
 * partly from light and dark pairs of its own. The functions keep no state, so callers ask again
 * when the scheme changes.
 */
#include "PresetBarColors.h"

#include "PanelColors.h"

namespace PresetBarColors {

QColor cardFill(ColorScheme scheme)
{
    return PanelColors::sheetFill.in(scheme);
}

QColor cardStroke(ColorScheme scheme)
{
    return PanelColors::hairline.in(scheme);
}

QColor trayFill(ColorScheme scheme)
{
    return SchemeColor {QColor::fromRgbF(0.93f, 0.94f, 0.958f, 0.96f), QColor::fromRgbF(0, 0, 0, 0.16f)}.in(
        scheme);
}

QColor trayStroke(ColorScheme scheme)
{
    return SchemeColor {QColor::fromRgbF(0, 0, 0, 0.09f), QColor::fromRgbF(1, 1, 1, 0.08f)}.in(scheme);
}

QColor slotIndicatorFill(
    int index, std::optional<int> activeIndex, std::optional<int> modifiedIndex, ColorScheme scheme)
{
    // Checked before the active slot, so a slot that is both shows red. An empty optional equals
    // no index.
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
    // Multiplied rather than set, so any transparency the text colour already has is kept.
    faint.setAlphaF(faint.alphaF() * 0.18f);
    return faint;
}

} // namespace PresetBarColors
