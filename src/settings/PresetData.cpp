#include "PresetData.h"

#include <QJsonValue>

#include <array>
#include <cmath>

namespace {
// A whole JSON number that fits; 12.5 is no integer.
std::optional<qint64> integerFrom(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double real = value.toDouble();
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

// Reads the fields in a fixed order; a required field that fails spoils the record.
class FieldReader
{
public:
    explicit FieldReader(const QJsonObject& object)
        : m_object(object)
    {
    }
    bool ok() const { return m_ok; }

    template <typename T, typename Parse> void required(T& field, const char* key, Parse parse)
    {
        if (auto value = parse(m_object.value(QLatin1StringView(key))))
            field = *value;
        else
            m_ok = false;
    }
    template <typename T, typename Parse>
    void optional(T& field, const char* key, Parse parse, const T& fallback)
    {
        field = parse(m_object.value(QLatin1StringView(key))).value_or(fallback);
    }

private:
    const QJsonObject& m_object;
    bool m_ok = true;
};
} // namespace

QJsonObject PresetData::toJson() const
{
    return QJsonObject {
        {"primaryWidthUnit", primaryWidthUnit},
        {"primaryWidthPixel", primaryWidthPixel},
        {"primaryWidthPercent", primaryWidthPercent},
        {"primaryRed", primaryRed},
        {"primaryGreen", primaryGreen},
        {"primaryBlue", primaryBlue},
        {"doubleBorderEnabled", doubleBorderEnabled},
        {"secondaryWidthUnit", secondaryWidthUnit},
        {"secondaryWidthPixel", secondaryWidthPixel},
        {"secondaryWidthPercent", secondaryWidthPercent},
        {"secondaryRed", secondaryRed},
        {"secondaryGreen", secondaryGreen},
        {"secondaryBlue", secondaryBlue},
        {"roundedCornersEnabled", roundedCornersEnabled},
        {"cornerRadiusPercent", cornerRadiusPercent},
        {"roundedCornersOuterBorderStraight", roundedCornersOuterBorderStraight},
        {"beveledCornersEnabled", beveledCornersEnabled},
        {"bevelDepthPercent", bevelDepthPercent},
        {"shadowEnabled", shadowEnabled},
        {"shadowOffsetPercent", shadowOffsetPercent},
        {"shadowBlurPercent", shadowBlurPercent},
        {"shadowOpacityPercent", shadowOpacityPercent},
        {"shadowAngleDegrees", shadowAngleDegrees},
        {"blackAndWhiteEnabled", blackAndWhiteEnabled},
        {"blackAndWhiteLook", blackAndWhiteLook},
        {"blackAndWhiteIntensity", blackAndWhiteIntensity},
        {"blackAndWhiteColorFilter", blackAndWhiteColorFilter},
        {"outputAspectRatioPreset", outputAspectRatioPreset},
        {"outputAspectMode", outputAspectMode},
        {"outputBackgroundStyle", outputBackgroundStyle},
        {"nimbusTone", nimbusTone},
        {"nimbusIntensityPercent", nimbusIntensityPercent},
        {"nimbusSpreadPercent", nimbusSpreadPercent},
        {"nimbusFocusPercent", nimbusFocusPercent},
        {"smartColorMode", smartColorMode},
        {"smartColorPairIndex", smartColorPairIndex},
    };
}

std::optional<PresetData> PresetData::fromJson(const QJsonObject& object)
{
    PresetData p;
    FieldReader read(object);
    read.required(p.primaryWidthUnit, "primaryWidthUnit", textFrom);
    read.required(p.primaryWidthPixel, "primaryWidthPixel", integerFrom);
    read.required(p.primaryWidthPercent, "primaryWidthPercent", realFrom);
    read.required(p.primaryRed, "primaryRed", integerFrom);
    read.required(p.primaryGreen, "primaryGreen", integerFrom);
    read.required(p.primaryBlue, "primaryBlue", integerFrom);
    read.required(p.doubleBorderEnabled, "doubleBorderEnabled", boolFrom);
    read.required(p.secondaryWidthUnit, "secondaryWidthUnit", textFrom);
    read.required(p.secondaryWidthPixel, "secondaryWidthPixel", integerFrom);
    read.required(p.secondaryWidthPercent, "secondaryWidthPercent", realFrom);
    read.required(p.secondaryRed, "secondaryRed", integerFrom);
    read.required(p.secondaryGreen, "secondaryGreen", integerFrom);
    read.required(p.secondaryBlue, "secondaryBlue", integerFrom);
    read.required(p.roundedCornersEnabled, "roundedCornersEnabled", boolFrom);
    if (!read.ok())
        return std::nullopt;

    read.optional(p.cornerRadiusPercent, "cornerRadiusPercent", realFrom, 10.0);
    read.optional(p.roundedCornersOuterBorderStraight, "roundedCornersOuterBorderStraight", boolFrom, false);
    read.optional(p.beveledCornersEnabled, "beveledCornersEnabled", boolFrom, false);
    read.optional(p.bevelDepthPercent, "bevelDepthPercent", realFrom, 10.0);
    read.optional(p.shadowEnabled, "shadowEnabled", boolFrom, false);
    read.optional(p.shadowOffsetPercent, "shadowOffsetPercent", realFrom, 1.8);
    read.optional(p.shadowBlurPercent, "shadowBlurPercent", realFrom, 2.2);
    read.optional(p.shadowOpacityPercent, "shadowOpacityPercent", realFrom, 28.0);
    read.optional(p.shadowAngleDegrees, "shadowAngleDegrees", realFrom, 45.0);
    read.optional(p.blackAndWhiteEnabled, "blackAndWhiteEnabled", boolFrom, false);
    read.optional(p.blackAndWhiteLook, "blackAndWhiteLook", textFrom, QStringLiteral("neutral"));
    read.optional(p.blackAndWhiteIntensity, "blackAndWhiteIntensity", realFrom, 100.0);
    read.optional(p.blackAndWhiteColorFilter, "blackAndWhiteColorFilter", textFrom, QStringLiteral("none"));
    read.optional(p.outputAspectRatioPreset, "outputAspectRatioPreset", textFrom, QStringLiteral("original"));
    read.optional(p.outputAspectMode, "outputAspectMode", textFrom, QStringLiteral("fit"));
    read.optional(p.outputBackgroundStyle, "outputBackgroundStyle", textFrom, QStringLiteral("solid"));
    read.optional(p.nimbusTone, "nimbusTone", textFrom, QStringLiteral("cinematic"));
    read.optional(p.nimbusIntensityPercent, "nimbusIntensityPercent", realFrom, 42.0);
    read.optional(p.nimbusSpreadPercent, "nimbusSpreadPercent", realFrom, 10.0);
    read.optional(p.nimbusFocusPercent, "nimbusFocusPercent", realFrom, 50.0);
    read.optional(p.smartColorMode, "smartColorMode", integerFrom, qint64(0));
    read.optional(p.smartColorPairIndex, "smartColorPairIndex", integerFrom, qint64(0));
    return p;
}

PresetData PresetData::makeRandom(int index)
{
    // A 64-bit linear congruential generator (Knuth's MMIX constants), seeded by the slot index.
    constexpr quint64 multiplier = 6364136223846793005ULL;
    constexpr quint64 increment = 1442695040888963407ULL;
    quint64 state = (static_cast<quint64>(index) + 1) * multiplier + increment;
    const auto pick = [&state](auto& table) -> const auto&
    {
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
    preset.primaryWidthUnit = QStringLiteral("percent");
    preset.secondaryWidthUnit = QStringLiteral("percent");
    preset.doubleBorderEnabled = index % 3 != 0;
    preset.roundedCornersEnabled = index % 5 == 0;
    return preset;
}

QList<PresetData> PresetData::defaultPresets()
{
    QList<PresetData> presets;
    for (int index = 0; index < 8; ++index)
        presets.append(makeRandom(index));
    return presets;
}
