/*
 * Keeps the preset slots in memory, stores them together as one JSON array in the user defaults,
 * and notices when the look drifts from the active slot. Activating, saving or reflecting a slot
 * opens a short suppression window, takes a snapshot of the look and then sets the markers. Later
 * settings changes are compared with that snapshot; the first difference outside the window drops
 * it and turns the active marker into a modified one.
 */
#include "PresetStore.h"

#include "UserDefaults.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {
const QString slotsKey = QStringLiteral("presetSlots_v1");
constexpr double suppressionSeconds = 0.25;
} // namespace

PresetStore::PresetStore(QObject* parent)
    : QObject(parent)
    , m_defaults(UserDefaults::standard())
{
    if (std::optional<QList<PresetData>> stored = loadPersistedPresets(m_defaults)) {
        m_presets = *stored;
    } else {
        m_presets = PresetData::defaultPresets();
        persist(m_defaults, m_presets);
    }
}

std::optional<QList<PresetData>> PresetStore::loadPersistedPresets(const UserDefaults& defaults)
{
    const std::optional<QByteArray> data = defaults.bytesValue(slotsKey);
    if (!data)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(*data);
    if (!document.isArray())
        return std::nullopt;
    const QJsonArray array = document.array();
    // Only a list of exactly slotCount entries is accepted, because save indexes the list after
    // checking the index against slotCount alone.
    if (array.size() != slotCount)
        return std::nullopt;
    QList<PresetData> presets;
    for (const QJsonValue& value : array) {
        if (!value.isObject())
            return std::nullopt;
        std::optional<PresetData> preset = PresetData::fromJson(value.toObject());
        if (!preset)
            return std::nullopt; // one unreadable slot spoils them all
        presets.append(*preset);
    }
    return presets;
}

void PresetStore::persist(UserDefaults& defaults, const QList<PresetData>& presets)
{
    QJsonArray array;
    for (const PresetData& preset : presets)
        array.append(preset.toJson());
    defaults.setBytes(slotsKey, QJsonDocument(array).toJson(QJsonDocument::Compact));
}

void PresetStore::setMarkers(std::optional<int> active, std::optional<int> modified)
{
    // Each signal follows its own assignment, so a directly connected listener of
    // activeIndexChanged still reads the old modified index.
    m_activeIndex = active;
    Q_EMIT activeIndexChanged(m_activeIndex);
    m_modifiedIndex = modified;
    Q_EMIT modifiedIndexChanged(m_modifiedIndex);
}

void PresetStore::setUserActive()
{
    m_isUserActive = true;
    Q_EMIT isUserActiveChanged(true);
}

void PresetStore::suppressTracking()
{
    // A repeated call restarts the window: calls at 10.00 s and 10.10 s suppress until 10.35 s.
    m_suppressUntil = Clock::shared().now() + seconds(suppressionSeconds);
}

void PresetStore::setActive(int index)
{
    if (index < 0 || index >= m_presets.size())
        return;
    // Opened before the markers are announced, so a settings change made by a listener already
    // falls inside the window.
    suppressTracking();
    m_activeSnapshot = m_presets.at(index);
    setMarkers(index, std::nullopt);
    setUserActive();
}

void PresetStore::save(const PresetData& preset, int index)
{
    if (index < 0 || index >= slotCount)
        return;
    m_presets[index] = preset;
    Q_EMIT presetsChanged(m_presets);
    persist(m_defaults, m_presets);
    suppressTracking();
    m_activeSnapshot = preset;
    setMarkers(index, std::nullopt);
}

void PresetStore::reflectLoadedState(
    std::optional<int> activeIndex, std::optional<int> modifiedIndex, const PresetData& snapshot)
{
    suppressTracking();
    m_activeSnapshot = snapshot;
    setMarkers(activeIndex, modifiedIndex);
    setUserActive();
}

void PresetStore::settingsDidChange(const PresetData& current, bool ignoreSuppression)
{
    if (!ignoreSuppression && Clock::shared().now() < m_suppressUntil)
        return;
    setUserActive();
    if (!m_activeIndex || !m_activeSnapshot || *m_activeSnapshot == current)
        return;
    // A modified slot never becomes active again by itself, even if the look returns to it.
    const int drifted = *m_activeIndex;
    // With the snapshot and the active marker gone, later changes stop at the check above, and the
    // modified marker stays until a slot is activated, saved or reflected.
    m_activeSnapshot.reset();
    setMarkers(std::nullopt, drifted);
}
