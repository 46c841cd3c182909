#pragma once
// What the adjustments and the black-and-white conversions share: the sRGB transfer, lookup tables,
// the tone-curve steps, clarity and blending. Private to the engine.

#include "BorderProcessor+Adjustments+ToneCurve.h"
#include "BorderProcessor+Adjustments+WorkingPicture.h"
#include "ImageEditSettings.h"

#include <array>
#include <functional>
#include <optional>
#include <vips/vips8>

namespace BorderStages {

using FivePoints = std::array<ToneCurvePoint, 5>;

// Rec. 709 luma: the grey of a colour wherever a conversion has no weights of its own.
inline constexpr std::array<double, 3> lumaWeights {0.2126, 0.7152, 0.0722};

// The sRGB transfer, odd-symmetric below zero and continued above one, so that values out of the
// display range survive a round trip.
double srgbToLinear(double encoded);
double linearToSrgb(double linear);

// A one-band table of `entries` values for maplut: entry i holds `valueAt(i)` on the display scale,
// as FLOAT, or for UCHAR and USHORT limited to 0...1 and rounded to that depth.
vips::VImage lookupTable(int entries, VipsBandFormat format, const std::function<double(int)>& valueAt);

// Values limited to 0...1.
vips::VImage clampedDisplayRange(const vips::VImage& values);

// `image` laid over `background` at `opacity` (limited to 0...1); at 0.0001 or less the background
// is returned as it is. Both carry colour only, so this is a mix.
vips::VImage blend(const vips::VImage& image, const vips::VImage& background, double opacity);

// The tone-curve family: the five points for a slider amount, none when the strength is too small
// to show (the step then adds nothing).
std::optional<FivePoints> shadowTonePoints(double amount);
std::optional<FivePoints> highlightTonePoints(double amount);
std::optional<FivePoints> linearContrastPoints(double amount);

// Adds `points` as a per-channel curve of values limited to 0...1.
void applyToneCurve(WorkingPicture& picture, const FivePoints& points);
void applyShadowTone(WorkingPicture& picture, double amount);
void applyHighlightTone(WorkingPicture& picture, double amount);
void applyLinearContrast(WorkingPicture& picture, double amount);

// Local contrast (clarity > 0) or softening (clarity < 0), -60...60. The colour variant changes only
// the luminance of the detail it adds; the monochrome variant works harder and on grey values.
void applyClarity(WorkingPicture& picture, double clarity, bool monochrome);

// The editor's channel-mix weights (red, green, blue) for its preset and mix, softly normalised.
std::array<double, 3> imageEditGreyWeights(const ImageEditSettings& settings);

// The editor's monochrome conversion of linear values: grey mix, the preset's contrast and curve,
// monochrome clarity; the picture leaves sRGB-encoded. `settings` are clamped.
void applyImageEditBlackAndWhite(WorkingPicture& linearPicture, const ImageEditSettings& settings);

} // namespace BorderStages
