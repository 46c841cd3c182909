#pragma once
// The colours the compact dropdowns share: their buttons, their panels and the cards and chips on
// them, for the light and the dark appearance.

#include "ColorScheme.h"

#include <QColor>

namespace CompactDropdownColors {

// The compact buttons, the dropdown panels and the arrows under them.
QColor panelFill(ColorScheme scheme);
QColor panelBorder(ColorScheme scheme);
// Cards on a panel, and chips that are not chosen.
QColor cardFill(ColorScheme scheme);
QColor cardBorder(ColorScheme scheme);
// The panel's primary text colour, further dimmed for what is not chosen.
QColor dimmedText(ColorScheme scheme);
// The accent at `opacity`, for what is chosen.
QColor accent(double opacity);

} // namespace CompactDropdownColors
