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
    p.primaryWidthUnit = rawValue(m_look.primaryWidthUnit);
    p.primaryWidthPixel = m_look.primaryWidthPixel;
    p.primaryWidthPercent = m_look.primaryWidthPercent;
    p.primaryRed = m_look.primaryRed;
    p.primaryGreen = m_look.primaryGreen;
    p.primaryBlue = m_look.primaryBlue;
    p.doubleBorderEnabled = m_look.doubleBorderEnabled;
    p.secondaryWidthUnit = rawValue(m_look.secondaryWidthUnit);
    p.secondaryWidthPixel = m_look.secondaryWidthPixel;
    p.secondaryWidthPercent = m_look.secondaryWidthPercent;
    p.secondaryRed = m_look.secondaryRed;
    p.secondaryGreen = m_look.secondaryGreen;
    p.secondaryBlue = m_look.secondaryBlue;
    p.roundedCornersEnabled = m_look.roundedCornersEnabled;
    p.cornerRadiusPercent = m_look.cornerRadiusPercent;
    p.roundedCornersOuterBorderStraight = m_look.roundedCornersOuterBorderStraight;
    p.beveledCornersEnabled = m_look.beveledCornersEnabled;
    p.bevelDepthPercent = m_look.bevelDepthPercent;
    p.shadowEnabled = m_look.shadowEnabled;
    p.shadowOffsetPercent = m_look.shadowOffsetPercent;
    p.shadowBlurPercent = m_look.shadowBlurPercent;
    p.shadowOpacityPercent = m_look.shadowOpacityPercent;
    p.shadowAngleDegrees = m_look.shadowAngleDegrees;
    p.blackAndWhiteEnabled = m_look.blackAndWhiteEnabled;
    p.blackAndWhiteLook = rawValue(m_look.blackAndWhiteLook);
    p.blackAndWhiteIntensity = m_look.blackAndWhiteIntensity;
    p.blackAndWhiteColorFilter = rawValue(m_look.blackAndWhiteColorFilter);
    p.outputAspectRatioPreset = rawValue(m_look.outputAspectRatioPreset);
    p.outputAspectMode = rawValue(m_look.outputAspectMode);
    p.outputBackgroundStyle = rawValue(m_look.outputBackgroundStyle);
    p.nimbusTone = rawValue(m_look.nimbusTone);
    p.nimbusIntensityPercent = m_look.nimbusIntensityPercent;
    p.nimbusSpreadPercent = m_look.nimbusSpreadPercent;
    p.nimbusFocusPercent = m_look.nimbusFocusPercent;
    p.smartColorMode = static_cast<qint64>(m_look.smartColorMode);
    p.smartColorPairIndex = m_look.smartColorPairIndex;
    return p;
}

AppSettings::LookChangeScope::LookChangeScope(AppSettings& settings)
    : m_settings(settings)
{
    if (m_settings.m_lookChangeDepth++ == 0)
        m_before = m_settings.m_look;
}

AppSettings::LookChangeScope::~LookChangeScope()
{
    if (--m_settings.m_lookChangeDepth == 0 && !(m_settings.m_look == *m_before))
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
        publishLook(&BorderLook::roundedCornersEnabled, false);
        publishLook(&BorderLook::beveledCornersEnabled, false);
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
