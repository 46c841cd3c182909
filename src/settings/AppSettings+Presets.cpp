// The look of the settings as a preset, and a preset written back into the settings.

#include "AppSettings.h"
#include "PresetData.h"
#include "UserDefaults.h"

#include <algorithm>
#include <limits>

namespace {
int clampedToInt(qint64 value)
{
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

QColor presetColor(qint64 red, qint64 green, qint64 blue)
{
    return BorderColorCoding::colorFromTriple({int(std::clamp<qint64>(red, 0, 255)),
        int(std::clamp<qint64>(green, 0, 255)), int(std::clamp<qint64>(blue, 0, 255))});
}

// An unknown text gives the enumeration's first case.
template <typename E>
E presetEnum(const QString& text)
{
    return enumFromRawValue<E>(text).value_or(static_cast<E>(0));
}
} // namespace

PresetData AppSettings::currentPresetSnapshot() const
{
    PresetData p;
    p.primaryWidthUnit = rawValue(m_primaryWidthUnit);
    p.primaryWidthPixel = m_primaryWidthPixel;
    p.primaryWidthPercent = m_primaryWidthPercent;
    p.primaryRed = m_primaryRed;
    p.primaryGreen = m_primaryGreen;
    p.primaryBlue = m_primaryBlue;
    p.doubleBorderEnabled = m_doubleBorderEnabled;
    p.secondaryWidthUnit = rawValue(m_secondaryWidthUnit);
    p.secondaryWidthPixel = m_secondaryWidthPixel;
    p.secondaryWidthPercent = m_secondaryWidthPercent;
    p.secondaryRed = m_secondaryRed;
    p.secondaryGreen = m_secondaryGreen;
    p.secondaryBlue = m_secondaryBlue;
    p.roundedCornersEnabled = m_roundedCornersEnabled;
    p.cornerRadiusPercent = m_cornerRadiusPercent;
    p.roundedCornersOuterBorderStraight = m_roundedCornersOuterBorderStraight;
    p.beveledCornersEnabled = m_beveledCornersEnabled;
    p.bevelDepthPercent = m_bevelDepthPercent;
    p.shadowEnabled = m_shadowEnabled;
    p.shadowOffsetPercent = m_shadowOffsetPercent;
    p.shadowBlurPercent = m_shadowBlurPercent;
    p.shadowOpacityPercent = m_shadowOpacityPercent;
    p.shadowAngleDegrees = m_shadowAngleDegrees;
    p.blackAndWhiteEnabled = m_blackAndWhiteEnabled;
    p.blackAndWhiteLook = rawValue(m_blackAndWhiteLook);
    p.blackAndWhiteIntensity = m_blackAndWhiteIntensity;
    p.blackAndWhiteColorFilter = rawValue(m_blackAndWhiteColorFilter);
    p.outputAspectRatioPreset = rawValue(m_outputAspectRatioPreset);
    p.outputAspectMode = rawValue(m_outputAspectMode);
    p.outputBackgroundStyle = rawValue(m_outputBackgroundStyle);
    p.nimbusTone = rawValue(m_nimbusTone);
    p.nimbusIntensityPercent = m_nimbusIntensityPercent;
    p.nimbusSpreadPercent = m_nimbusSpreadPercent;
    p.nimbusFocusPercent = m_nimbusFocusPercent;
    p.smartColorMode = static_cast<qint64>(m_smartColorMode);
    p.smartColorPairIndex = m_smartColorPairIndex;
    return p;
}

AppSettings::LookChangeScope::LookChangeScope(AppSettings& settings)
    : m_settings(settings)
{
    if (m_settings.m_lookChangeDepth++ == 0)
        m_before = m_settings.currentPresetSnapshot();
}

AppSettings::LookChangeScope::~LookChangeScope()
{
    if (--m_settings.m_lookChangeDepth == 0 && !(m_settings.currentPresetSnapshot() == *m_before))
        Q_EMIT m_settings.lookChanged();
}

void AppSettings::apply(const PresetData& preset, const std::function<void()>& schedulePreview)
{
    std::optional<LookChangeScope> scope;
    scope.emplace(*this);
    // "percent" is the one unit text that is not pixels: an unknown unit draws a pixel width.
    const auto unit = [](const QString& text) {
        return text == QLatin1String("percent") ? WidthUnit::percent : WidthUnit::pixel;
    };

    setPrimaryWidthUnit(unit(preset.primaryWidthUnit));
    setPrimaryWidthPixel(clampedToInt(preset.primaryWidthPixel));
    setPrimaryWidthPercent(preset.primaryWidthPercent);
    setPrimaryColor(presetColor(preset.primaryRed, preset.primaryGreen, preset.primaryBlue));
    setDoubleBorderEnabled(preset.doubleBorderEnabled);
    setSecondaryWidthUnit(unit(preset.secondaryWidthUnit));
    setSecondaryWidthPixel(clampedToInt(preset.secondaryWidthPixel));
    setSecondaryWidthPercent(preset.secondaryWidthPercent);
    setSecondaryColor(presetColor(preset.secondaryRed, preset.secondaryGreen, preset.secondaryBlue));

    // A preset with both corner kinds on applies rounded corners.
    if (preset.roundedCornersEnabled) {
        setRoundedCornersEnabled(true);
    } else if (preset.beveledCornersEnabled) {
        setBeveledCornersEnabled(true);
    } else {
        publish(m_roundedCornersEnabled, false, QStringLiteral("roundedCornersEnabled"),
            &AppSettings::roundedCornersEnabledChanged);
        publish(m_beveledCornersEnabled, false, QStringLiteral("beveledCornersEnabled"),
            &AppSettings::beveledCornersEnabledChanged);
    }
    setCornerRadiusPercent(preset.cornerRadiusPercent);
    setRoundedCornersOuterBorderStraight(preset.roundedCornersOuterBorderStraight);
    setBevelDepthPercent(preset.bevelDepthPercent);

    setShadowEnabled(preset.shadowEnabled);
    setShadowOffsetPercent(preset.shadowOffsetPercent);
    setShadowBlurPercent(preset.shadowBlurPercent);
    setShadowOpacityPercent(preset.shadowOpacityPercent);
    setShadowAngleDegrees(preset.shadowAngleDegrees);

    setBlackAndWhiteEnabled(preset.blackAndWhiteEnabled);
    setBlackAndWhiteLook(presetEnum<BlackAndWhiteLook>(preset.blackAndWhiteLook));
    setBlackAndWhiteIntensity(preset.blackAndWhiteIntensity);
    setBlackAndWhiteColorFilter(presetEnum<BlackAndWhiteColorFilter>(preset.blackAndWhiteColorFilter));

    setOutputAspectRatioPreset(presetEnum<OutputAspectRatioPreset>(preset.outputAspectRatioPreset));
    setOutputAspectMode(presetEnum<OutputAspectMode>(preset.outputAspectMode));
    setOutputBackgroundStyle(presetEnum<OutputBackgroundStyle>(preset.outputBackgroundStyle));
    setNimbusTone(presetEnum<NimbusTone>(preset.nimbusTone));
    setNimbusIntensityPercent(preset.nimbusIntensityPercent);
    setNimbusSpreadPercent(preset.nimbusSpreadPercent);
    setNimbusFocusPercent(preset.nimbusFocusPercent);

    if (m_smartColorFeatureEnabled) {
        setSmartColorMode(smartColorModeFromRawValue(preset.smartColorMode).value_or(SmartColorMode::none));
        setSmartColorPairIndex(clampedToInt(preset.smartColorPairIndex));
    } else {
        setSmartColorMode(SmartColorMode::none);
        setSmartColorPairIndex(0);
    }

    // The look is announced complete, before the caller's refresh runs.
    scope.reset();
    if (schedulePreview)
        schedulePreview();
}
