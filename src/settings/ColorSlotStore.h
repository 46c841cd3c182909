#pragma once
// Five remembered colours per frame (frame 0 the inner, 1 the outer), with per frame the slot the
// frame colour comes from (active) and the slot it came from until the colour changed (modified).
// Only the colours persist. Main thread only.

#include "Clock.h"

#include <QColor>
#include <QList>
#include <QObject>

#include <array>
#include <optional>

class UserDefaults;

class ColorSlotStore : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QList<QList<QColor>> slots READ slots NOTIFY slotsChanged)
    Q_PROPERTY(QList<std::optional<int>> activeIndices READ activeIndices NOTIFY activeIndicesChanged)
    Q_PROPERTY(QList<std::optional<int>> modifiedIndices READ modifiedIndices NOTIFY modifiedIndicesChanged)

public:
    static constexpr int frameCount = 2;
    static constexpr int slotCount = 5;

    explicit ColorSlotStore(QObject* parent = nullptr);

    // slots()[frame][slot]
    QList<QList<QColor>> slots() const;
    QList<std::optional<int>> activeIndices() const { return {m_activeIndices[0], m_activeIndices[1]}; }
    QList<std::optional<int>> modifiedIndices() const { return {m_modifiedIndices[0], m_modifiedIndices[1]}; }

    // Black outside the table.
    QColor color(int index, int frame) const;
    // Stores the frame's current colour into a slot, persists, and makes that slot active.
    void setColor(const QColor& color, int index, int frame);
    // The user applied the slot; the caller then sets the frame colour.
    void setActive(int index, int frame);
    // Marks the frame's active slot modified once the frame colour differs from it. Within 0.2 s
    // after setColor or setActive the change is the echo of that operation and is ignored unless
    // `ignoreSuppression` is set.
    void settingsDidChange(const QColor& current, int frame, bool ignoreSuppression);

    static bool colorsEqual(const QColor& a, const QColor& b);

Q_SIGNALS:
    void slotsChanged();
    void activeIndicesChanged();
    void modifiedIndicesChanged();

private:
    using Slots = std::array<std::array<QColor, slotCount>, frameCount>;
    static bool inRange(int index, int frame);
    static void save(UserDefaults& defaults, const Slots& slots);
    static Slots makeDefaults(UserDefaults& defaults);
    static Slots load(UserDefaults& defaults);
    void markActive(int index, int frame, const QColor& snapshot);

    UserDefaults& m_defaults;
    Slots m_slots;
    std::array<std::optional<int>, frameCount> m_activeIndices;
    std::array<std::optional<int>, frameCount> m_modifiedIndices;
    std::array<Clock::TimePoint, frameCount> m_suppressUntil {Clock::distantPast(), Clock::distantPast()};
    std::array<std::optional<QColor>, frameCount> m_activeSnapshots;
};
