#pragma once
// Colour-space services of the engine: the sRGB profile, whether a profile is an RGB one, and
// bringing an sRGB colour (a ring colour, a canvas fill) into a picture's working space.

#include <QByteArray>
#include <QColor>

#include <array>

namespace WorkingColorSpace {

// The ICC bytes of sRGB, made once.
const QByteArray& srgbProfile();

// True when `profile` parses as an ICC profile whose colour space is RGB.
bool isRGBProfile(const QByteArray& profile);

// The colour's components (0...1, alpha kept) as numbers of the working profile, converted with the
// relative-colorimetric intent. An sRGB working space, or a profile that cannot be used, gives the
// sRGB components unchanged. Thread-safe; transforms are cached per profile.
std::array<double, 4> components(const QColor& srgbColor, const QByteArray& workingProfile);

// The same, scaled to the picture's depth (0...255 or 0...65535), as libvips wants a pixel value.
std::vector<double> pixelValue(
    const QColor& srgbColor, const QByteArray& workingProfile, bool deep, bool withAlpha);

} // namespace WorkingColorSpace
