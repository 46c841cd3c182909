#pragma once
// The rounded card behind a frame row and the smart-colour strip: one fill and one outline for each
// appearance, so the cards of the borders section match.

#include "ColorScheme.h"

#include <QColor>
#include <QRectF>

class QPainter;

namespace LookCard {

inline constexpr double cornerRadius = 10;

QColor fill(ColorScheme scheme);
QColor stroke(ColorScheme scheme);
// The card filling `bounds`, its 1-pixel outline inside them.
void paint(QPainter& painter, const QRectF& bounds, ColorScheme scheme);

} // namespace LookCard
