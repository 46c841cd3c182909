#pragma once
// The colours every panel shares, for the light and the dark appearance. A control's own colours
// live with the control; these are the ones several of them must agree on.

#include "ColorScheme.h"

#include <QColor>
#include <QPalette>

namespace PanelColors {

// Header and footer bars, at 98 % opacity.
QColor barBackground(ColorScheme scheme);
// White on dark, black on light, at 92 % opacity.
QColor primaryText(ColorScheme scheme);
// That colour with its opacity multiplied by `factor`: the dimmer shades of the editor and sheets.
QColor primaryText(ColorScheme scheme, double factor);
// Any colour with its opacity multiplied by `factor`.
QColor withOpacity(QColor color, double factor);
// The same at 60 % opacity, for hints and captions.
QColor secondaryText(ColorScheme scheme);
// The smallest contrast between text and what it is drawn on that still reads easily.
constexpr double legibleContrast = 4.5;
// `over` drawn on `under`, both taken as they would be seen: the result is opaque.
QColor composited(const QColor& over, const QColor& under);
// The ratio of the relative luminances of two colours, each taken opaque (1 to 21).
double contrastRatio(const QColor& a, const QColor& b);
// A translucent text colour made just opaque enough to reach `legibleContrast` on `background`
// (taken opaque: the cards are all but so); the colour itself when it already does.
QColor legibleOn(const QColor& text, const QColor& background);
// The smallest contrast between a control's edge and what lies around it that still shows the edge.
constexpr double discernibleContrast = 3.0;
// `color` made just opaque enough to reach `ratio` on `background` (taken opaque); the colour
// itself when it already does.
QColor reaching(const QColor& color, const QColor& background, double ratio);
// The edge of a swatch of `fill` on `background`: `usual` when the fill itself stands out from the
// background by `discernibleContrast`, else white on a dark background or black on a light one,
// just opaque enough to.
QColor swatchEdge(const QColor& fill, const QColor& background, const QColor& usual);
// The cards the panels' groups stand on: the frame rows, the sections, the preferences' groups.
QColor cardFill(ColorScheme scheme);
// The accent of the desktop's palette, for selection and focus.
QColor accent();
// The desktop's usual green and red for "in use" and "changed since".
QColor standardGreen();
QColor standardRed();
// The desktop's palette with the panels' window, text and button colours, for the windows and
// popups that host panel content and for the standard controls in them.
QPalette palette(ColorScheme scheme);

} // namespace PanelColors
