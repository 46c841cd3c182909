#pragma once
// The progress the shell shows while files are processed: the tray icon's spinner, dots and bar,
// its flash when a run ends, its tooltip, the launcher entry's bar, and releasing the model's idle
// memory once nothing is shown or processed. It reaches the tray icon and the panel windows only
// through its hooks. Main thread only.

#include <QObject>

#include <chrono>
#include <functional>
#include <optional>

class BorderWorkflowModel;
class LauncherEntry;
class QIcon;

class TrayProgress : public QObject
{
    Q_OBJECT

public:
    explicit TrayProgress(BorderWorkflowModel& model, QObject* parent = nullptr);

    // What the progress display needs from the tray icon and the panel windows; the controller
    // installs them. An unset hook means no tray icon, or a window that is not shown.
    struct ProgressHooks
    {
        std::function<void(const QIcon&)> setStatusIcon;
        std::function<void(const QString&)> setStatusToolTip;
        std::function<bool()> isPopoverShown;
        std::function<bool()> isDetachedWindowVisible;
        // Unset: the detachedWindowMode setting. Set it when the session runs detached without a tray.
        std::function<bool()> isDetachedWindowMode;
    };
    void setProgressHooks(ProgressHooks hooks);
    // Ties the icon, tooltip, launcher entry and idle trim to the model and the settings, and takes
    // their current values at once. The controller calls it once; later calls do nothing.
    void connectProgressBindings();

    QIcon makeStatusTemplateIcon() const;
    void flashStatusIcon();
    void startSpinner();
    void stopSpinner();
    // "2m 05s"-style time left for the run, from the pace so far; none when too early to tell.
    std::optional<QString> estimatedRemainingText(int done, int total) const;
    static QString formatDuration(double seconds);
    // Releases the model's idle memory 12 s from now unless processing or the panel comes back.
    void scheduleIdleTrim(bool dropPreview);
    void cancelIdleTrim();

    int spinnerFrame() const { return m_spinnerFrame; }
    bool isSpinnerRunning() const { return m_spinnerTimer.has_value(); }
    bool isShowingProgressIndicator() const { return m_showingIndicator; }
    bool hasPendingIdleTrim() const { return m_idleTrimWorkItem.has_value(); }

private:
    // progress 0...1, or negative while the number of files is not known yet.
    QIcon makeProgressIcon(double progress, int spinnerFrame) const;
    void updateTooltip();
    void updateProcessingIcon();
    void updateDockTileProgress(int done, int total);
    void clearDockTileProgress();
    void spinnerTick();
    void handleProcessingChanged(bool processing);
    // Shows the resting or progress picture, yellow while a flash lasts.
    void applyStatusIcon();
    bool progressInDetachedWindowMode() const;
    bool progressPanelIsShowing() const;

    BorderWorkflowModel& m_model;
    ProgressHooks m_progressHooks;
    bool m_progressBindingsConnected = false;
    std::optional<quint64> m_spinnerTimer; // the pending Clock task of the next frame
    int m_spinnerFrame = 0;
    std::optional<std::chrono::time_point<std::chrono::steady_clock, std::chrono::nanoseconds>>
        m_processingStartDate; // a Clock::TimePoint
    bool m_showingIndicator = false;
    std::optional<double> m_shownProgress; // none: the resting picture
    int m_statusIconFlashes = 0; // flashes whose 0.25 s have not yet passed
    LauncherEntry* m_dockTile = nullptr; // created on first use, then kept
    std::optional<quint64> m_idleTrimWorkItem; // a Clock task
};
