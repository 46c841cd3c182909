/*
 * Writes test images made from one computed gradient, along with files that are damaged or not
 * images at all. The image makers take their pixels from photo(), adjust or tag them, and pass
 * them to write(), which turns a vips error into false; the caller then returns an empty path.
 * vips is started in photo(), while write() and pixelAt() expect it to be running.
 */
#include "ImageFixtures.h"

#include "VipsRuntime.h"

#include <QDir>
#include <QFile>

#include <lcms2.h>

namespace ImageFixtures {

vips::VImage photo(int width, int height, bool deep)
{
    VipsRuntime::ensureStarted();
    const vips::VImage xy = vips::VImage::xyz(width, height);
    const vips::VImage x = xy.extract_band(0);
    const vips::VImage y = xy.extract_band(1);
    // Red grows to the right, green downwards, blue carries a ripple: no two probes look alike.
    const vips::VImage red = x * (255.0 / std::max(1, width - 1));
    // The divisor puts the last row at exactly 255: with 48 rows, y = 47 gives 47 * 255 / 47. The
    // max() keeps a picture one pixel high from dividing by zero.
    const vips::VImage green = y * (255.0 / std::max(1, height - 1));
    // vips takes the sine of degrees, so one full wave spans 1800 steps of x + y. At 64 by 48 the
    // far corner has x + y = 110, hence 22 degrees and a blue of about 150, up from 128. The range
    // 68...188 can never clip.
    const vips::VImage blue = ((x + y) * 0.2).sin() * 60 + 128;
    vips::VImage rgb = vips::VImage::bandjoin({red, green, blue});
    // 257 maps the 8-bit range onto the full 16-bit one, as 255 * 257 = 65535. Scaling before the
    // cast keeps the fractions that the 8-bit picture loses.
    if (deep)
        return (rgb * 257)
            .cast(VIPS_FORMAT_USHORT)
            .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_RGB16));
    return rgb.cast(VIPS_FORMAT_UCHAR)
        .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
}

namespace {
// Takes over the profile and closes it, so the caller must not use it afterwards. The first save,
// without a buffer, only reports the size; the second fills the bytes.
QByteArray profileBytes(cmsHPROFILE profile)
{
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    QByteArray bytes(int(size), Qt::Uninitialized);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

// The profile holds its own copies of the curve and the text, so both can be freed before it is
// saved. The three channels share one curve, which is therefore freed once.
QByteArray rgbProfile(cmsCIExyYTRIPLE primaries, double gamma, const char* description)
{
    cmsCIExyY white {0.3127, 0.3290, 1.0};
    cmsToneCurve* curve = cmsBuildGamma(nullptr, gamma);
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsMLU* text = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(text, "en", "US", description);
    cmsWriteTag(profile, cmsSigProfileDescriptionTag, text);
    cmsMLUfree(text);
    cmsFreeToneCurve(curve);
    return profileBytes(profile);
}

QString pathIn(const QString& folder, const QString& name)
{
    return QDir(folder).filePath(name);
}

// Metadata is set on a copy, leaving the image passed in as it was. An empty profile means the
// file carries none.
vips::VImage tagged(const vips::VImage& image, const QByteArray& profile)
{
    vips::VImage copy = image.copy();
    if (!profile.isEmpty())
        vips_image_set_blob_copy(
            copy.get_image(), "icc-profile-data", profile.constData(), size_t(profile.size()));
    return copy;
}
} // namespace

QByteArray displayP3Profile()
{
    return rgbProfile(
        {{0.680, 0.320, 1.0}, {0.265, 0.690, 1.0}, {0.150, 0.060, 1.0}}, 2.2, "Test Display P3");
}

QByteArray adobeRGBProfile()
{
    return rgbProfile({{0.640, 0.330, 1.0}, {0.210, 0.710, 1.0}, {0.150, 0.060, 1.0}}, 2.2, "Test Adobe RGB");
}

// vips picks the encoder from the suffix and reads a bracketed tail as save options: a.jpg with
// [Q=95] is written to a.jpg. Since pixels are computed lazily, errors from earlier steps can also
// surface here.
bool write(const vips::VImage& image, const QString& path, const QString& options)
{
    try {
        image.write_to_file(QFile::encodeName(path + options).constData());
        return true;
    } catch (const vips::VError&) {
        VipsRuntime::forgetError();
        return false;
    }
}

QString jpeg(const QString& folder, const QString& name, int width, int height, int orientation,
    const QByteArray& profile)
{
    vips::VImage image = tagged(photo(width, height), profile);
    // Only the tag is written; the pixels are not turned, so width and height describe the stored
    // picture, not the upright one.
    if (orientation != 1)
        image.set("orientation", orientation);
    const QString path = pathIn(folder, name);
    return write(image, path, QStringLiteral("[Q=95]")) ? path : QString();
}

// The format follows from the suffix of `name`, not from this function, so the name must end in
// .png.
QString png16(const QString& folder, const QString& name, int width, int height)
{
    const QString path = pathIn(folder, name);
    return write(photo(width, height, true), path) ? path : QString();
}

QString tiff16(const QString& folder, const QString& name, int width, int height)
{
    const QString path = pathIn(folder, name);
    return write(photo(width, height, true), path) ? path : QString();
}

QString greyPng(const QString& folder, const QString& name, int width, int height)
{
    // The green band alone serves as grey, so brightness changes from top to bottom and is equal
    // along a row.
    const vips::VImage grey
        = photo(width, height)
              .extract_band(1)
              .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_B_W));
    const QString path = pathIn(folder, name);
    return write(grey, path) ? path : QString();
}

QString cmykJpeg(const QString& folder, const QString& name, int width, int height)
{
    const vips::VImage rgb = photo(width, height);
    // The gradient has no embedded profile, so the conversion must be told that its input is sRGB.
    const vips::VImage cmyk = rgb.icc_transform("cmyk", vips::VImage::option()->set("input_profile", "srgb"));
    const QString path = pathIn(folder, name);
    return write(cmyk, path) ? path : QString();
}

QString heic(const QString& folder, const QString& name, int width, int height)
{
    const QString path = pathIn(folder, name);
    return write(photo(width, height), path, QStringLiteral("[Q=90]")) ? path : QString();
}

// The content contradicts the suffix, which shows whether a reader judges a file by its bytes or
// by its name.
QString textFileNamedJpeg(const QString& folder, const QString& name)
{
    const QString path = pathIn(folder, name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write("These are holiday notes, not a photograph.\n");
    return path;
}

QString truncated(const QString& folder, const QString& name, int width, int height)
{
    // The prefix goes in front so that the suffix, and with it the encoder, stays the same. The
    // complete file is removed once read, leaving only the cut one in the folder.
    const QString full = pathIn(folder, QStringLiteral("full-") + name);
    if (!write(photo(width, height), full))
        return {};
    QFile source(full);
    if (!source.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = source.readAll();
    source.close();
    QFile::remove(full);
    const QString path = pathIn(folder, name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    // Keeps the first half, rounded down: 1001 bytes leave 500. The start of the file is intact
    // and the data breaks off later.
    file.write(bytes.left(bytes.size() / 2));
    return path;
}

QString truncatedJpeg(const QString& folder, const QString& name, int width, int height)
{
    return truncated(folder, name, width, height);
}

// Returns the stored samples, one per band, in the file's own scale and without applying
// orientation or profile. An unreadable file or a point outside the picture throws vips::VError.
std::vector<double> pixelAt(const QString& path, int x, int y)
{
    const vips::VImage image = vips::VImage::new_from_file(QFile::encodeName(path).constData());
    return image.getpoint(x, y);
}

} // namespace ImageFixtures
