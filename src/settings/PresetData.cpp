/*
 * Converts presets to and from JSON, turns them into a BorderLook and generates a fixed set of
 * samples. The conversions all walk the fields through forEachPresetField, which hands the
 * callback a field description and a member pointer, so a key stays tied to the same member in
 * both directions. Reading chooses its JSON check by the member's C++ type. Nothing is shared
 * between calls, and a sample depends only on its index.
 */
#include "PresetData.h"

#include <QJsonValue>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <type_traits>

namespace {
// A whole JSON number that fits; 12.5 is no integer.
std::optional<qint64> integerFrom(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double real = value.toDouble();
    // The limit lies just below 2^63, about 9.22e18, so whatever passes fits into a qint64.
    if (!std::isfinite(real) || std::trunc(real) != real || std::abs(real) > 9.2e18)
        return std::nullopt;
    return value.toInteger();
}

std::optional<double> realFrom(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    return value.toDouble();
}

std::optional<bool> boolFrom(const QJsonValue& value)
{
    if (!value.isBool())
        return std::nullopt;
    return value.toBool();
}

std::optional<QString> textFrom(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

// A stored value of the kind the preset keeps; none for a value of another kind.
template <typename V>
std::optional<V> presetValueFrom(const QJsonValue& value)
{
    // The type must match exactly. Any member type not listed here is read as text.
    if constexpr (std::is_same_v<V, bool>)
        return boolFrom(value);
    else if constexpr (std::is_same_v<V, qint64>)
        return integerFrom(value);
    else if constexpr (std::is_same_v<V, double>)
        return realFrom(value);
    else
        return textFrom(value);
}
} // namespace

QJsonObject PresetData::toJson() const
{
    QJsonObject object;
    forEachPresetField([this, &object](const auto& field, auto member) {
        object.insert(QLatin1StringView(field.key), QJsonValue(this->*member));
    });
    return object;
}

std::optional<PresetData> PresetData::fromJson(const QJsonObject& object)
{
    PresetData p;
    bool ok = true;
    forEachPresetField([&](const auto& field, auto member) {
        using Value = std::remove_reference_t<decltype(p.*member)>;
        // A missing key yields an undefined value, which every reader refuses, so missing and
        // wrong-kind fields take the same path. After a required field fails the walk still goes
        // on, but the result is discarded at the end.
        const std::optional<Value> value = presetValueFrom<Value>(object.value(QLatin1StringView(field.key)));
        if (value)
            p.*member = *value;
        else if (field.is(presetRequired))
            ok = false;
        // Any other field missing or of the wrong kind keeps its preset default.
    });
    if (!ok)
        return std::nullopt;
    return p;
}

BorderLook PresetData::look(WidthUnit otherUnit) const
{
    // Only one unit is recognised by its stored text; everything else, unknown text included,
    // becomes otherUnit. With otherUnit pixel, only the raw value of percent gives percent.
    const WidthUnit namedUnit = otherUnit == WidthUnit::pixel ? WidthUnit::percent : WidthUnit::pixel;
    BorderLook look;
    forEachPresetField([&](const auto& field, auto member) {
        using T = std::remove_reference_t<decltype(look.*field.member)>;
        const auto& stored = this->*member;
        // Units are tested first, so they never reach the general choice branch, where unknown
        // text falls back to the enumerator with value 0. Integers are clamped to the int range:
        // 5000000000 becomes 2147483647 instead of wrapping.
        if constexpr (std::is_same_v<T, WidthUnit>)
            look.*field.member = stored == rawValue(namedUnit) ? namedUnit : otherUnit;
        else if constexpr (kindOf<decltype(field)> == LookFieldKind::choice)
            look.*field.member = enumFromRawValue<T>(stored).value_or(static_cast<T>(0));
        else if constexpr (kindOf<decltype(field)> == LookFieldKind::integer)
            look.*field.member = int(
                std::clamp<qint64>(stored, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
        else if constexpr (kindOf<decltype(field)> == LookFieldKind::numberedChoice)
            look.*field.member = smartColorModeFromRawValue(stored).value_or(SmartColorMode::none);
        else
            look.*field.member = stored;
    });
    return look;
}

// The same index gives the same preset each time. Every pick advances the one state, so adding,
// removing or reordering picks changes all values chosen after that point.
PresetData PresetData::makeRandom(int index)
{
    // A 64-bit linear congruential generator (Knuth's MMIX constants), seeded by the slot index.
    constexpr quint64 multiplier = 6364136223846793005ULL;
    constexpr quint64 increment = 1442695040888963407ULL;
    quint64 state = (static_cast<quint64>(index) + 1) * multiplier + increment;
    const auto pick = [&state](auto& table) -> const auto&
    {
        // Unsigned arithmetic wraps at 2^64, which the generator relies on. The remainder keeps
        // the index inside the table.
        state = state * multiplier + increment;
        return table[state % table.size()];
    };

    struct Triple
    {
        qint64 r, g, b;
        bool operator==(const Triple&) const = default;
    };
    static constexpr std::array<Triple, 12> colors {
        {{255, 255, 255}, {0, 0, 0}, {220, 53, 69}, {40, 167, 69}, {0, 123, 255}, {255, 193, 7},
            {108, 117, 125}, {232, 62, 140}, {23, 162, 184}, {255, 87, 34}, {121, 85, 72}, {63, 81, 181}}};
    static constexpr std::array<qint64, 8> pixelWidths {20, 40, 60, 80, 100, 150, 200, 300};
    static constexpr std::array<double, 5> percentWidths {1.5, 2, 3, 5, 8};
    static constexpr std::array<double, 4> cornerRadii {5, 10, 15, 20};

    const Triple primary = pick(colors);
    // Holds the 12 colours without the primary one, hence 11 places. As the table has no
    // duplicates, all places are filled and the secondary colour always differs from the primary.
    // Change this size together with the table.
    std::array<Triple, 11> others {};
    std::size_t count = 0;
    for (const Triple& color : colors) {
        if (!(color == primary) && count < others.size())
            others[count++] = color;
    }
    const Triple secondary = pick(others);

    PresetData preset;
    preset.primaryRed = primary.r;
    preset.primaryGreen = primary.g;
    preset.primaryBlue = primary.b;
    preset.secondaryRed = secondary.r;
    preset.secondaryGreen = secondary.g;
    preset.secondaryBlue = secondary.b;
    preset.primaryWidthPixel = pick(pixelWidths);
    preset.primaryWidthPercent = pick(percentWidths);
    preset.secondaryWidthPixel = pick(pixelWidths);
    preset.secondaryWidthPercent = pick(percentWidths);
    preset.cornerRadiusPercent = pick(cornerRadii);
    // Pixel widths are picked as well although both units are percent, so a preset holds a value
    // for either unit.
    preset.primaryWidthUnit = QStringLiteral("percent");
    preset.secondaryWidthUnit = QStringLiteral("percent");
    // Of indices 0 to 7, the double border is off for 0, 3 and 6, and rounded corners are on for 0
    // and 5.
    preset.doubleBorderEnabled = index % 3 != 0;
    preset.roundedCornersEnabled = index % 5 == 0;
    return preset;
}

// Uses indices 0 to 7, so each call returns the same eight presets in the same order.
QList<PresetData> PresetData::defaultPresets()
{
    QList<PresetData> presets;
    for (int index = 0; index < 8; ++index)
        presets.append(makeRandom(index));
    return presets;
}
