#pragma once
// The editor's automatic exposure: measures the brightness of a small sample of the photo and proposes
// exposure, shadows and highlights that bring its median, darkest tenth and brightest tenth towards
// 0.46, 0.06 and 0.88. The sample has a fixed size, so the cost does not grow with the photo.

#include "AutoToneResult.h"

#include <QImage>
#include <QList>

#include <optional>

namespace AutoExposure {

// None for a missing image or one too dark to measure (a median luminance of 0.001 or less).
std::optional<AutoToneResult> analyze(const QImage& image);

// The element at the integer part of n x q of an ascending list, within the list; the list must
// not be empty.
double percentile(const QList<double>& sorted, double q);

} // namespace AutoExposure
