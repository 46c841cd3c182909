#pragma once
// The preset bar's own colours for the light and the dark appearance: its card, the tray the slots
// sit in and the slot indicators of its collapsed line.

#include "ColorScheme.h"

#include <QColor>

#include <optional>

namespace PresetBarColors {

QColor cardFill(ColorScheme scheme);
QColor cardStroke(ColorScheme scheme);
QColor trayFill(ColorScheme scheme);
// The outline of the tray and of the collapsed line's mini plate.
QColor trayStroke(ColorScheme scheme);
// Red for the modified slot, the accent for the active one, a faint grey for every other slot.
QColor slotIndicatorFill(
    int index, std::optional<int> activeIndex, std::optional<int> modifiedIndex, ColorScheme scheme);

} // namespace PresetBarColors
