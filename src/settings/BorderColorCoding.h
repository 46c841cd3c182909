#pragma once
// Frame colours as the settings keep them: sRGB triples of whole 0...255 steps, and their hex form.

#include <QColor>
#include <QString>

#include <optional>

struct RGBTriple
{
    int red = 0;
    int green = 0;
    int blue = 0;

    friend bool operator==(const RGBTriple&, const RGBTriple&) = default;
};

namespace BorderColorCoding {

// Opaque sRGB white: what a colour that cannot be brought to sRGB becomes.
QColor fallbackColor();

// Component x 255, rounded half away from zero, clamped to 0...255.
int quantized(double component);

// Any colour as sRGB with whole 1/255 steps; alpha kept. An invalid colour gives opaque white.
QColor srgbColor(const QColor& color);
RGBTriple rgbComponents(const QColor& color);
QColor colorFromTriple(const RGBTriple& triple, double alpha = 1.0);

// The colour a frame takes when the colour dialog delivers `picked`. An RGB colour's components are
// taken as sRGB values as they are; a pick within 3 steps of the current colour keeps the current
// colour, so a frame colour does not drift by being picked again.
QColor pickerColor(const QColor& picked, const std::optional<QColor>& currentColor);

// "#RRGGBB" in upper case, each component first clamped to 0...255.
QString hex(int red, int green, int blue);

} // namespace BorderColorCoding
