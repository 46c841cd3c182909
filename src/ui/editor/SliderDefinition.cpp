/*
 * Holds the fixed table of adjustment rows and the number rules that go with them. definitionOf
 * turns a table row into a definition titled in the current language; forField and all both go
 * through it. The methods then work from the definition's own bounds and step: sliderInput rounds
 * what a slider proposes, valueText words a value, keyStep sizes an arrow key's move.
 */
#include "SliderDefinition.h"

#include "ImageEditText.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

struct Row
{
    SliderDefinition::Field field;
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

SliderDefinition definitionOf(const Row& row)
{
    SliderDefinition definition;
    definition.title = ImageEditText::value(QString::fromUtf8(row.de), QString::fromUtf8(row.en));
    // The id follows the title, so the same field can have another id after a language change;
    // only the field stays the same.
    definition.id = definition.title;
    definition.field = row.field;
    definition.lowerBound = row.lowerBound;
    definition.upperBound = row.upperBound;
    definition.step = row.step;
    return definition;
}

} // namespace

QString SliderDefinition::valueText(double value) const
{
    if (std::abs(value) < 0.005)
        return QStringLiteral("0");
    // Exposure, with its upper bound of 2.5, shows 1.24 as "+1.24"; contrast, with 40, shows 12.25
    // as "+12".
    return QString::asprintf(upperBound <= 5 ? "%+.2f" : "%+.0f", value);
}

double SliderDefinition::keyStep() const
{
    // Exposure moves by its 0.02; shadows, with a step of 0.5, move by 1, as a smaller move might
    // not alter the text.
    return std::max(step, upperBound <= 5 ? 0.01 : 1.0);
}

bool SliderDefinition::isAtDefault(double value) const
{
    return std::abs(value - defaultValue) < 0.005;
}

std::optional<double> SliderDefinition::sliderInput(double proposed, double current) const
{
    // NaN becomes the lower bound, since std::clamp would pass it on. For contrast, 12.3 / 0.25 =
    // 49.2 then rounds to 49 and gives 12.25.
    const double clamped = std::clamp(std::isnan(proposed) ? lowerBound : proposed, lowerBound, upperBound);
    // std::round rounds halves away from zero.
    const double rounded = step < 1 ? std::round(clamped / step) * step : std::round(clamped);
    // A product of the step may land a hair outside a bound that is itself a multiple of it.
    const double result = std::clamp(rounded, lowerBound, upperBound);
    if (std::abs(result - current) <= 1e-6)
        return std::nullopt;
    return result;
}

SliderDefinition SliderDefinition::forField(Field field)
{
    const auto row
        = std::find_if(rows.begin(), rows.end(), [field](const Row& r) { return r.field == field; });
    // A field that is not in the table, null included, gets the first row, exposure.
    return definitionOf(row != rows.end() ? *row : rows.front());
}

QList<SliderDefinition> SliderDefinition::all()
{
    QList<SliderDefinition> definitions;
    for (const Row& row : rows)
        definitions.append(definitionOf(row));
    return definitions;
}
