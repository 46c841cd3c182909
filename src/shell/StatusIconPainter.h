#pragma once
// The tray icon's pictures: the resting frame, the eight-dot spinner, the dots-and-bar progress and
// the yellow flash. Drawn on an 18-unit square (y down) and scaled to the pixel size a tray asks for,
// in one ink colour that stands out on the desktop panel behind the tray.

#include "ColorScheme.h"

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QRectF>

#include <functional>

namespace StatusIconPainter {

constexpr double designSize = 18.0;

// White on a dark panel, black on a light one.
QColor inkColor(ColorScheme panelScheme);
// The colour a finished batch flashes the icon in.
QColor flashColor();

// Two nested rounded frames.
QImage restImage(int pixelSize, const QColor& ink);
// With a progress of 0...1: four dots around a centre and a bar below them; with a negative
// progress (no total known yet): eight dots on a circle, `spinnerFrame` the brightest.
QImage progressImage(double progress, int spinnerFrame, int pixelSize, const QColor& ink);
// The same picture in `tint`, every pixel keeping its coverage.
QImage tinted(const QImage& image, const QColor& tint);
// One picture at each of the sizes trays commonly ask for.
// The picture with a thin rim of the opposite lightness around its ink.
QImage withHalo(const QImage& picture);
QIcon icon(const std::function<QImage(int pixelSize)>& draw);

// The geometry and shading behind the pictures, in design units.
QRectF progressDotRect(int k); // k = 0 top, 1 right, 2 bottom, 3 left
double progressDotAlpha(int k, int spinnerFrame);
QRectF progressTrackRect();
QRectF progressBarRect(double progress);
QRectF spinnerDotRect(int i); // i = 0 at the top, then clockwise
double spinnerDotAlpha(int i, int spinnerFrame);

} // namespace StatusIconPainter
