#pragma once
// The picture as every stage of a render sees it: libvips pixels whose numbers are in the working
// colour space, plus that space's ICC profile, which is embedded in the output. Pixels are converted
// into the working space once, at load, and never again.
//
// Conventions shared by every stage:
// - pixels: 3 bands (RGB) or 4 (RGB with alpha, not premultiplied), band format UCHAR (8 bits, 0...255)
//   or USHORT (16 bits, 0...65535). A stage keeps the depth it was given: an 8-bit picture stays
//   8-bit to the end, a 16-bit one stays 16-bit.
// - coordinates: origin at the top left, y downwards (the libvips convention); geometry described
//   with y upwards is mirrored by the stage that draws it.
// - interpretation: sRGB for 8 bits, RGB16 for 16 bits, whatever the working profile is, so that
//   libvips never converts colours on its own.

#include <QByteArray>

#include <vips/vips8>

struct EngineImage
{
    vips::VImage pixels;
    QByteArray workingProfile; // ICC bytes; sRGB when the source carries no RGB profile

    bool isDeep() const { return pixels.format() == VIPS_FORMAT_USHORT; }
    bool hasAlpha() const { return pixels.bands() == 4; }
    int width() const { return pixels.width(); }
    int height() const { return pixels.height(); }
    // 255 or 65535: the value of full intensity at this depth.
    double maxValue() const { return isDeep() ? 65535.0 : 255.0; }
};
