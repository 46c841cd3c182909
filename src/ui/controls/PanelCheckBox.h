#pragma once
// The panels' check box: a small rounded square, outlined so that it stands out against every card
// it is drawn on, filled with the accent and ticked while on. The drawn toggles paint it
// themselves; standard check boxes get it through a style made for their appearance.

#include "ColorScheme.h"

#include <QColor>
#include <QRectF>

class QPainter;
class QStyle;

namespace PanelCheckBox {

// The outline of a box that is off: at least PanelColors::discernibleContrast on every card.
QColor outline(ColorScheme scheme);
// What a box that is off is filled with.
QColor fill(ColorScheme scheme);
// The box inside `box`, on or off.
void paint(QPainter& painter, const QRectF& box, bool on, ColorScheme scheme);
// The application's style, with the indicators of check boxes drawn as above. One for each
// appearance, owned by the application.
QStyle* style(ColorScheme scheme);

} // namespace PanelCheckBox
