#pragma once
// The colours every panel shares, for the light and the dark appearance. A control's own colours
// live with the control; these are the ones several of them must agree on.

#include "ColorScheme.h"

#include <QColor>

namespace PanelColors {

// Header and footer bars, at 98 % opacity.
QColor barBackground(ColorScheme scheme);
// White on dark, black on light, at 92 % opacity.
QColor primaryText(ColorScheme scheme);
// The same at 60 % opacity, for hints and captions.
QColor secondaryText(ColorScheme scheme);
// The accent of the desktop's palette, for selection and focus.
QColor accent();

} // namespace PanelColors
