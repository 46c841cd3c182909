#pragma once
// The preset bar's watch of the look: the settings of the look that its table marks as watched by the
// presets, each compared with its value at the last look, and one action (the model's
// settings-changed notification) when any of them moved, whatever moved it. It watches only while
// its host widget is on screen; a change made while the host is hidden is not seen.

#include "BorderLook.h"

#include <QObject>

#include <array>
#include <functional>

class AppSettings;
class QWidget;

class PresetInvalidator : public QObject
{
    Q_OBJECT
public:
    static constexpr int watchedCount = [] {
        int count = 0;
        forEachLookField([&count](const auto& field) { count += field.is(presetWatched) ? 1 : 0; });
        return count;
    }();
    using Values = std::array<double, watchedCount>;

    // Watches `settings` while `host` is shown; `invalidate` runs after a watched member changed.
    PresetInvalidator(AppSettings& settings, QWidget* host, std::function<void()> invalidate);

    // The watched members as numbers, in a fixed order: flags as 0 and 1, enumerations as their index.
    static Values watchedValues(const AppSettings& settings);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void scheduleCheck();
    void check();

    AppSettings& m_settings;
    QWidget* m_host;
    std::function<void()> m_invalidate;
    bool m_watching = false;
    bool m_checkQueued = false;
    Values m_seen {};
};
