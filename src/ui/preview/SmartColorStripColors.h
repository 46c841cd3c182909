#pragma once
// The colours the smart-colour strip's parts share for the light and the dark appearance, and the
// blend by which they move between their inactive and active colours.

#include "ColorScheme.h"

#include <QColor>

namespace SmartColorStripColors {

// `from` moved towards `to` by `t` (0...1), opacity included.
QColor mixed(const QColor& from, const QColor& to, double t);
// The desktop's control background and separator: the pill while smart colouring is off.
QColor controlBackground(ColorScheme scheme);
QColor separator(ColorScheme scheme);
// The desktop's tertiary label colour: the discs that stand in for the chips.
QColor placeholder(ColorScheme scheme);

} // namespace SmartColorStripColors
