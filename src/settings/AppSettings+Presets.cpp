// The look of the settings as a preset, and a preset written back into the settings.

#include "AppSettings.h"
#include "PresetData.h"
#include "UserDefaults.h"

#include <type_traits>

PresetData AppSettings::currentPresetSnapshot() const
{
    PresetData preset;
    forEachPresetField(
        [&](const auto& field, auto member) { preset.*member = presetValue(m_look.*field.member); });
    return preset;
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

void AppSettings::setLook(const BorderLook& look)
{
    const LookChangeScope scope(*this);
    forEachLookField([&](const auto& field) { m_look.*field.member = field.clamped(look.*field.member); });
    // Rounded corners and bevels exclude each other; a look with both on keeps the rounded ones.
    if (m_look.roundedCornersEnabled)
        m_look.beveledCornersEnabled = false;
    // Announced once the whole look is in place, so no listener sees half of it.
    forEachLookField([&](const auto& field) {
        using T = std::remove_reference_t<decltype(m_look.*field.member)>;
        announceLook(field.key, &(m_look.*field.member), QMetaType::fromType<T>());
        writeLook(field);
    });
}

void AppSettings::apply(const PresetData& preset, const std::function<void()>& schedulePreview)
{
    std::optional<LookChangeScope> scope;
    scope.emplace(*this);
    // "percent" is the one unit text that is not pixels: an unknown unit draws a pixel width.
    BorderLook look = preset.look(WidthUnit::pixel);
    if (!m_smartColorFeatureEnabled) {
        look.smartColorMode = SmartColorMode::none;
        look.smartColorPairIndex = 0;
    }
    setLook(look);

    // The look is announced complete, before the caller's refresh runs.
    scope.reset();
    if (schedulePreview)
        schedulePreview();
}
