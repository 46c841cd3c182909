#pragma once
// The colours every panel shares, for the light and the dark appearance. A control's own colours
// live with the control; these are the ones several of them must agree on.

#include "ColorScheme.h"
#include "SchemeColor.h"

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
// The hairline around the cards, the switches' tracks and the panels' groups.
inline const SchemeColor hairline {QColor::fromRgbF(0, 0, 0, 0.09f), QColor::fromRgbF(1, 1, 1, 0.10f)};
// The edge of what stands on a card: the input boxes, the dropdown panels.
inline const SchemeColor raisedEdge {QColor::fromRgbF(0, 0, 0, 0.14f), QColor::fromRgbF(1, 1, 1, 0.16f)};
// The sheets and cards that lie over the panel: the preset bar, the review prompt, the shortcut sheet.
inline const SchemeColor sheetFill {
    QColor::fromRgbF(0.98f, 0.985f, 0.992f, 0.99f), QColor::fromRgbF(0.15f, 0.16f, 0.18f, 0.98f)};
// What dims the panel under a sheet: the preferences, the shortcut sheet, the review prompt.
inline const SchemeColor sheetBackdrop {QColor::fromRgbF(0, 0, 0, 0.18f), QColor::fromRgbF(0, 0, 0, 0.34f)};
// The input boxes the panels' fields sit in: the hex field, the corner and shadow fields.
inline const SchemeColor inputBoxFill {
    QColor::fromRgbF(0.995f, 0.997f, 1.0f, 0.99f), QColor::fromRgbF(0.19f, 0.2f, 0.23f, 0.98f)};
// The accent of the desktop's palette, for selection and focus.
QColor accent();
// The desktop's usual green and red for "in use" and "changed since".
QColor standardGreen();
QColor standardRed();
// The desktop's palette with the panels' window, text and button colours, for the windows and
// popups that host panel content and for the standard controls in them.
QPalette palette(ColorScheme scheme);

} // namespace PanelColors
