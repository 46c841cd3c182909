#pragma once
// The main panel's own keys, watched while the panel is on screen: Space for Quick Look, R for a
// random look, H for the smart colours, B for the black-and-white look, S for the shadow, F for one
// or two frames, and Esc, Return and Tab for the crop workspace and the image editor. Each key has
// its monitor in the application's key chain, after the shell's keys; a monitor takes the key it
// acts on and passes every other on unchanged. Each panel instance has its own set. Main thread.

#include "PanelKeyActions.h"
#include "ShortcutEventFilter.h"

#include <QObject>
#include <QPointer>

#include <array>
#include <optional>

class BorderWorkflowModel;
class PanelState;
class QKeyEvent;
class QWidget;

class PanelKeyMonitors : public QObject
{
    Q_OBJECT
public:
    // In the order the panel installs them.
    enum class Monitor {
        previewSpaceKeyMonitor,
        previewCropKeyMonitor, // the crop workspace's and the image editor's keys
        randomKeyMonitor,
        smartColorKeyMonitor,
        blackAndWhiteKeyMonitor,
        shadowKeyMonitor,
        frameModeKeyMonitor,
    };
    static constexpr int monitorCount = int(Monitor::frameModeKeyMonitor) + 1;

    PanelKeyMonitors(
        BorderWorkflowModel& model, PanelState& panel, PanelKeyActions actions, QObject* parent = nullptr);
    // Removes whatever is still installed.
    ~PanelKeyMonitors() override;

    // Each adds its monitor to the end of the application's chain; one already installed stays
    // where it is.
    void installPreviewSpaceKeyMonitorIfNeeded();
    void installPreviewCropKeyMonitorIfNeeded();
    void installRandomKeyMonitorIfNeeded();
    void installSmartColorKeyMonitorIfNeeded();
    void installBlackAndWhiteKeyMonitorIfNeeded();
    void installShadowKeyMonitorIfNeeded();
    void installFrameModeKeyMonitorIfNeeded();
    // Each takes its monitor out of the chain; nothing when it is not installed.
    void removePreviewSpaceKeyMonitor();
    void removePreviewCropKeyMonitor();
    void removeRandomKeyMonitor();
    void removeSmartColorKeyMonitor();
    void removeBlackAndWhiteKeyMonitor();
    void removeShadowKeyMonitor();
    void removeFrameModeKeyMonitor();
    // All seven, in the order of Monitor: when the panel appears, and when it disappears.
    void installAll();
    void removeAll();

    bool isInstalled(Monitor monitor) const { return m_tokens[std::size_t(monitor)].has_value(); }

    // The focused widget of the key's window takes typed text.
    static bool isTypingInEditableTextInput(const QWidget* window);
    // The B key's step: off, neutral, high contrast, matte, off again.
    void cycleBlackAndWhiteFromShortcut();

private:
    using Handler = bool (PanelKeyMonitors::*)(const QKeyEvent& event, QWidget* window);
    void install(Monitor monitor, Handler handler);
    void remove(Monitor monitor);

    // True: the key was acted on (or deliberately kept from the panel) and goes no further.
    bool handlePreviewSpaceKey(const QKeyEvent& event, QWidget* window);
    bool handleWorkspaceKey(const QKeyEvent& event, QWidget* window);
    bool handleRandomKey(const QKeyEvent& event, QWidget* window);
    bool handleSmartColorKey(const QKeyEvent& event, QWidget* window);
    bool handleBlackAndWhiteKey(const QKeyEvent& event, QWidget* window);
    bool handleShadowKey(const QKeyEvent& event, QWidget* window);
    bool handleFrameModeKey(const QKeyEvent& event, QWidget* window);
    // The editor's keys while it is open, then the crop workspace's.
    bool handleEditorKey(const QKeyEvent& event, bool typing);
    bool handleCropKey(const QKeyEvent& event);

    bool isEditorOpen() const;
    bool isCropOpen() const;

    BorderWorkflowModel& m_model;
    PanelState& m_panel;
    PanelKeyActions m_actions;
    QPointer<ShortcutEventFilter> m_filter; // where the monitors were added
    std::array<std::optional<ShortcutEventFilter::MonitorId>, monitorCount> m_tokens;
};
