#pragma once
// Small image files made by the tests themselves: photo-like gradients in the formats, depths,
// orientations and colour spaces the engine must handle, and broken files.

#include <QByteArray>
#include <QString>

#include <vips/vips8>

namespace ImageFixtures {

// A 3-band gradient with some texture, 8 or 16 bits, width x height as stored.
vips::VImage photo(int width, int height, bool deep = false);

// ICC profiles of wide-gamut RGB spaces and of CMYK-free sRGB, made with lcms.
QByteArray displayP3Profile();
QByteArray adobeRGBProfile();

// Writes `image` to `path` in the format its extension names. Returns false when it could not.
bool write(const vips::VImage& image, const QString& path, const QString& options = {});

// An upright 8-bit JPEG of the given stored size, optionally tagged with an EXIF orientation and
// an ICC profile.
QString jpeg(const QString& folder, const QString& name, int width, int height, int orientation = 1,
    const QByteArray& profile = {});
QString png16(const QString& folder, const QString& name, int width, int height);
QString tiff16(const QString& folder, const QString& name, int width, int height);
QString greyPng(const QString& folder, const QString& name, int width, int height);
QString cmykJpeg(const QString& folder, const QString& name, int width, int height);
// Empty when this machine's libheif cannot encode HEVC.
QString heic(const QString& folder, const QString& name, int width, int height);
QString textFileNamedJpeg(const QString& folder, const QString& name);
QString truncatedJpeg(const QString& folder, const QString& name, int width, int height);
// The first half of a valid file in the format `name`'s extension names; empty when this machine
// cannot write that format.
QString truncated(const QString& folder, const QString& name, int width, int height);

// The pixel at (x, y) of a file, decoded as stored.
std::vector<double> pixelAt(const QString& path, int x, int y);

} // namespace ImageFixtures
