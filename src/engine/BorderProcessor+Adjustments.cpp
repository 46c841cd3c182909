#include "BorderProcessor+Adjustments.h"
#include "BorderProcessor+AdjustmentsInternal.h"
#include "ProcessorError.h"

#include <algorithm>
#include <cmath>

using vips::VImage;

namespace BorderStages {

namespace {

using Matrix3 = std::array<std::array<double, 3>, 3>;

Matrix3 product(const Matrix3& a, const Matrix3& b)
{
    Matrix3 result {};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                result[i][j] += a[i][k] * b[k][j];
    return result;
}

std::array<double, 3> product(const Matrix3& m, const std::array<double, 3>& v)
{
    return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2],
        m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2], m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

VImage recombined(const VImage& values, const Matrix3& m)
{
    std::array<double, 9> flat {};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            flat[i * 3 + j] = m[i][j];
    return values.recomb(VImage::new_matrix(3, 3, flat.data(), 9));
}

// --- White balance -----------------------------------------------------------------------------------
//
// Our model of a white-point shift: the picture's white, taken as the daylight white of 6500 K, is
// moved to the daylight white of the target temperature, offset across the daylight locus by the
// target tint, with a Bradford adaptation in linear light. A lower target temperature therefore warms
// the picture and a positive tint moves it towards magenta. The working space's primaries are taken
// as those of sRGB for this.

constexpr double neutralKelvin = 6500;
// Tint units per unit of distance from the daylight locus in the CIE 1960 (u, v) plane.
constexpr double tintScale = 3000;

const Matrix3 rgbToXyz {{{0.4124564, 0.3575761, 0.1804375}, {0.2126729, 0.7151522, 0.0721750},
    {0.0193339, 0.1191920, 0.9503041}}};
const Matrix3 xyzToRgb {{{3.2404542, -1.5371385, -0.4985314}, {-0.9692660, 1.8760108, 0.0415560},
    {0.0556434, -0.2040259, 1.0572252}}};
const Matrix3 bradford {{{0.8951, 0.2664, -0.1614}, {-0.7502, 1.7135, 0.0367}, {0.0389, -0.0685, 1.0296}}};
const Matrix3 bradfordInverse {{{0.9869929, -0.1470543, 0.1599627}, {0.4323053, 0.5183603, 0.0492912},
    {-0.0085287, 0.0400428, 0.9684867}}};

struct UV
{
    double u;
    double v;
};

UV daylightUV(double kelvin)
{
    const double t = kelvin;
    const double x = t <= 7000 ? -4.6070e9 / (t * t * t) + 2.9678e6 / (t * t) + 0.09911e3 / t + 0.244063
                               : -2.0064e9 / (t * t * t) + 1.9018e6 / (t * t) + 0.24748e3 / t + 0.237040;
    const double y = -3.0 * x * x + 2.870 * x - 0.275;
    const double d = -2 * x + 12 * y + 3;
    return {4 * x / d, 6 * y / d};
}

// XYZ of the white (luminance 1) at `kelvin`, moved by `tint` across the locus.
std::array<double, 3> whiteXyz(double kelvin, double tint)
{
    UV uv = daylightUV(kelvin);
    if (tint != 0) {
        const UV warmer = daylightUV(kelvin - 10);
        const UV cooler = daylightUV(kelvin + 10);
        // Along the locus u falls as the temperature rises; turned a quarter, the normal points to
        // the green side (larger v), so a positive tint goes the other way, towards magenta.
        double nu = cooler.v - warmer.v;
        double nv = -(cooler.u - warmer.u);
        const double length = std::hypot(nu, nv);
        nu /= length;
        nv /= length;
        uv.u -= tint / tintScale * nu;
        uv.v -= tint / tintScale * nv;
    }
    const double d = 2 * uv.u - 8 * uv.v + 4;
    const double x = 3 * uv.u / d;
    const double y = 2 * uv.v / d;
    return {x / y, 1.0, (1 - x - y) / y};
}

Matrix3 whiteBalanceMatrix(double targetKelvin, double targetTint)
{
    const std::array<double, 3> source = product(bradford, whiteXyz(neutralKelvin, 0));
    const std::array<double, 3> target = product(bradford, whiteXyz(targetKelvin, targetTint));
    Matrix3 gains {};
    for (int i = 0; i < 3; ++i)
        gains[i][i] = target[i] / source[i];
    return product(xyzToRgb, product(bradfordInverse, product(gains, product(bradford, rgbToXyz))));
}

void applyWhiteBalance(WorkingPicture& picture, double temperature, double tint)
{
    const double targetKelvin = std::clamp(neutralKelvin - 25 * temperature, 2000.0, 12000.0);
    const Matrix3 matrix = whiteBalanceMatrix(targetKelvin, 1.5 * tint);
    picture.convertToLinear();
    picture.transform([&](const VImage& values) { return recombined(values, matrix); });
}

// --- The other steps -----------------------------------------------------------------------------------

void applyExposure(WorkingPicture& picture, double exposure)
{
    picture.map([gain = std::exp2(exposure)](double value) { return value * gain; });
}

void applyUserToneCurve(WorkingPicture& picture, const ImageEditSettings& settings)
{
    if (settings.toneCurvePoints == ToneCurvePoint::neutralPoints())
        return;
    if (const auto curve = fivePointCurve(settings.toneCurvePoints))
        applyToneCurve(picture, *curve);
}

// Mixes every colour with its grey: 0 at -100 (grey), 2 at +100 (twice as far from grey).
void applySaturation(WorkingPicture& picture, double saturation)
{
    const double s = 1 + saturation / 100;
    Matrix3 matrix {};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            matrix[i][j] = (1 - s) * lumaWeights[j] + (i == j ? s : 0.0);
    picture.transform([&](const VImage& values) { return clampedDisplayRange(recombined(values, matrix)); });
}

// Darkens (vignette < 0) or lightens (> 0) towards the corners: clear inside a circle around the
// centre, then rising linearly with the distance to full strength at the corners.
void applyVignette(WorkingPicture& picture, double vignette)
{
    const double v = vignette / 100;
    if (std::abs(v) <= 0.001)
        return;
    const double k = std::pow(std::abs(v), 0.86);
    const double colour = v < 0 ? 0.0 : 1.0;
    const double strength = v < 0 ? 0.46 * k + 0.16 : 0.28 * k + 0.1;
    picture.transform([&](const VImage& values) {
        const double halfWidth = values.width() / 2.0;
        const double halfHeight = values.height() / 2.0;
        const double inner = std::max(0.0, (0.9 - 0.36 * k) * std::min(halfWidth, halfHeight));
        const double outer = std::hypot(halfWidth, halfHeight);
        // Distances are measured from pixel centres.
        const VImage xy = VImage::xyz(values.width(), values.height());
        const VImage dx = xy[0] + (0.5 - halfWidth);
        const VImage dy = xy[1] + (0.5 - halfHeight);
        const VImage radius = (dx * dx + dy * dy).pow(0.5);
        const VImage coverage = clampedDisplayRange((radius - inner) / (outer - inner)) * strength;
        return values + (colour - values) * coverage;
    });
}

} // namespace

EngineImage applyImageEditsIfNeeded(const EngineImage& image, const ImageEditSettings& settings)
{
    const ImageEditSettings edits = settings.clamped();
    if (edits == ImageEditSettings::neutral())
        return image;

    try {
        WorkingPicture picture(image);
        // White balance takes the decoded values; exposure, shadows, highlights and contrast (or the
        // whole monochrome conversion) take linear light; the user curve, saturation, colour
        // clarity and the vignette take encoded values again.
        if (edits.temperature != 0 || edits.tint != 0)
            applyWhiteBalance(picture, edits.temperature, edits.tint);
        picture.convertToLinear();
        if (edits.exposure != 0)
            applyExposure(picture, edits.exposure);
        applyShadowTone(picture, edits.shadows);
        applyHighlightTone(picture, edits.highlights);

        if (edits.blackAndWhiteEnabled) {
            // Saturation and colour clarity mean nothing on grey; contrast and clarity are part of
            // the monochrome conversion.
            applyImageEditBlackAndWhite(picture, edits);
            applyUserToneCurve(picture, edits);
        } else {
            applyLinearContrast(picture, edits.contrast);
            picture.convertToEncoded();
            applyUserToneCurve(picture, edits);
            if (edits.saturation != 0)
                applySaturation(picture, edits.saturation);
            applyClarity(picture, edits.clarity, false);
        }
        applyVignette(picture, edits.vignette);
        return picture.finished();
    } catch (const vips::VError&) {
        throw ProcessorError::renderFailed();
    }
}

} // namespace BorderStages
