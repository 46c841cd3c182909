/*
 * Builds SliderSpec values from a fixed table of thirteen adjustments and applies their rounding
 * and wording rules. The table and these rules match those in SliderDefinition.cpp but share no
 * code with them, so a change to one does not reach the other. forField and all make their specs
 * afresh through specOf on each call.
 */
#include "SliderSpec.h"

#include "ImageEditText.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The unnamed namespace keeps this Row and its table apart from those of the same names in
// SliderDefinition.cpp.
struct Row
{
    SliderSpec::Field field;
    const char* de;
    const char* en;
    double lowerBound;
    double upperBound;
    double step;
};

// The bounds are those ImageEditSettings::clamped() enforces.
const std::array<Row, 13> rows {{
    {&ImageEditSettings::exposure, "Belichtung", "Exposure", -2.5, 2.5, 0.02},
    {&ImageEditSettings::shadows, "Tiefen", "Shadows", -80, 80, 0.5},
    {&ImageEditSettings::highlights, "Lichter", "Highlights", -80, 80, 0.5},
    {&ImageEditSettings::contrast, "Kontrast", "Contrast", -40, 40, 0.25},
    {&ImageEditSettings::temperature, "Temperatur", "Temperature", -40, 40, 0.5},
    {&ImageEditSettings::tint, "Tönung", "Tint", -40, 40, 0.5},
    {&ImageEditSettings::clarity, "Klarheit", "Clarity", -60, 60, 0.5},
    {&ImageEditSettings::saturation, "Sättigung", "Saturation", -100, 100, 0.5},
    {&ImageEditSettings::vignette, "Vignette", "Vignette", -100, 100, 0.5},
    {&ImageEditSettings::channelMixRed, "Rot", "Red", -100, 100, 1},
    {&ImageEditSettings::channelMixYellow, "Gelb", "Yellow", -100, 100, 1},
    {&ImageEditSettings::channelMixGreen, "Grün", "Green", -100, 100, 1},
    {&ImageEditSettings::channelMixBlue, "Blau", "Blue", -100, 100, 1},
}};

// Sets everything used here but defaultValue, which keeps the value a new SliderSpec starts with.
SliderSpec specOf(const Row& row)
{
    SliderSpec spec;
    spec.title = ImageEditText::value(QString::fromUtf8(row.de), QString::fromUtf8(row.en));
    spec.id = spec.title;
    spec.field = row.field;
    spec.lowerBound = row.lowerBound;
    spec.upperBound = row.upperBound;
    spec.step = row.step;
    return spec;
}

} // namespace

QString SliderSpec::valueText(double value) const
{
    // Catches tiny remainders of either sign, which would otherwise read "+0.00" or "-0.00" in the
    // exposure row.
    if (std::abs(value) < 0.005)
        return QStringLiteral("0");
    return QString::asprintf(upperBound <= 5 ? "%+.2f" : "%+.0f", value);
}

bool SliderSpec::isAtDefault(double value) const
{
    return std::abs(value - defaultValue) < 0.005;
}

std::optional<double> SliderSpec::sliderInput(double proposed, double current) const
{
    // An infinity ends at its bound, NaN at the lower one. For exposure, 1.234 / 0.02 = 61.7 then
    // rounds to 62 and gives 1.24.
    const double clamped = std::clamp(std::isnan(proposed) ? lowerBound : proposed, lowerBound, upperBound);
    // std::round rounds halves away from zero.
    const double rounded = step < 1 ? std::round(clamped / step) * step : std::round(clamped);
    // A product of the step may land a hair outside a bound that is itself a multiple of it.
    const double result = std::clamp(rounded, lowerBound, upperBound);
    // Compared with a tolerance because a product such as 62 * 0.02 need not equal the stored
    // double exactly.
    if (std::abs(result - current) <= 1e-6)
        return std::nullopt;
    return result;
}

SliderSpec SliderSpec::forField(Field field)
{
    const auto row
        = std::find_if(rows.begin(), rows.end(), [field](const Row& r) { return r.field == field; });
    // The end iterator must not be dereferenced, so an unlisted field falls back to exposure, the
    // first row.
    return specOf(row != rows.end() ? *row : rows.front());
}

QList<SliderSpec> SliderSpec::all()
{
    QList<SliderSpec> specs;
    for (const Row& row : rows)
        specs.append(specOf(row));
    return specs;
}
