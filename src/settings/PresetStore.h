#pragma once
// The eight preset slots of the preset bar, with the slot whose look the settings show unchanged
// (active) and the slot that was active until the look changed (modified). Main thread only.

#include "Clock.h"
#include "PresetData.h"

#include <QList>
#include <QObject>

#include <optional>

class UserDefaults;

class PresetStore : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QList<PresetData> presets READ presets NOTIFY presetsChanged)
    Q_PROPERTY(std::optional<int> activeIndex READ activeIndex NOTIFY activeIndexChanged)
    Q_PROPERTY(std::optional<int> modifiedIndex READ modifiedIndex NOTIFY modifiedIndexChanged)
    Q_PROPERTY(bool isUserActive READ isUserActive NOTIFY isUserActiveChanged)

public:
    static constexpr int slotCount = 8;

    // Loads the slots; missing or unreadable slots are replaced by the default looks, stored at once.
    explicit PresetStore(QObject* parent = nullptr);

    const QList<PresetData>& presets() const { return m_presets; }
    std::optional<int> activeIndex() const { return m_activeIndex; }
    std::optional<int> modifiedIndex() const { return m_modifiedIndex; }
    bool isUserActive() const { return m_isUserActive; }
    Clock::TimePoint suppressUntil() const { return m_suppressUntil; }

    // Callers pass an existing slot, then apply its look to the settings.
    void setActive(int index);
    // Stores the look, persists all slots, makes the slot active. Outside 0...7: nothing.
    void save(const PresetData& preset, int index);
    // Restores the markers a preview image carries.
    void reflectLoadedState(
        std::optional<int> activeIndex, std::optional<int> modifiedIndex, const PresetData& snapshot);
    // Marks the active slot modified once the look drifts from it. Changes that arrive within the
    // 0.25 s after the store's own operations, or after the model changed the settings itself, are
    // the echo of that change and are ignored unless `ignoreSuppression` is set.
    void settingsDidChange(const PresetData& current, bool ignoreSuppression);
    // The model opens the window right before it changes the settings itself.
    void suppressTracking();

Q_SIGNALS:
    void presetsChanged(const QList<PresetData>& presets);
    void activeIndexChanged(std::optional<int> index);
    void modifiedIndexChanged(std::optional<int> index);
    void isUserActiveChanged(bool value);

private:
    static std::optional<QList<PresetData>> loadPersistedPresets(const UserDefaults& defaults);
    static void persist(UserDefaults& defaults, const QList<PresetData>& presets);
    void setMarkers(std::optional<int> active, std::optional<int> modified);
    void setUserActive();

    UserDefaults& m_defaults;
    QList<PresetData> m_presets;
    std::optional<int> m_activeIndex;
    std::optional<int> m_modifiedIndex;
    bool m_isUserActive = false;
    Clock::TimePoint m_suppressUntil = Clock::distantPast();
    std::optional<PresetData> m_activeSnapshot;
};
