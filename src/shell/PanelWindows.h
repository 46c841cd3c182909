#pragma once
// The two containers of the panel: the popover under the tray icon and the detached window, their
// sizes, places, opening and closing, when the popover closes by itself, and the application-wide
// notifications that ask for them. Main thread only.

#include <QObject>
#include <QPoint>

#include <functional>
#include <memory>
#include <optional>

class BorderWorkflowModel;
class DetachedWindow;
class MenuContentView;
class PopoverAutoClose;
class PopoverWindow;
class QRect;
class QScreen;
class QSystemTrayIcon;
class QVariant;

class PanelWindows : public QObject
{
    Q_OBJECT

public:
    // `statusItem`: the tray icon the popover hangs from, none in a session without a tray; it
    // outlives this object.
    // `presentation`: what the panels on screen show, which both write; it outlives this object.
    PanelWindows(BorderWorkflowModel& model, class PanelPresentation& presentation, bool trayAvailable,
        const QSystemTrayIcon* statusItem, QObject* parent = nullptr);
    ~PanelWindows() override;

    class PanelPresentation& presentation() const { return m_presentation; }

    // The panel's width and its height bounds, in device-independent pixels.
    static constexpr int panelWidth = 620;
    static constexpr int minimumPanelHeight = 560;

    // False for the whole session where the desktop has no tray; the panel then lives in the
    // detached window.
    bool isTrayAvailable() const { return m_trayAvailable; }
    // The detached-window setting, or a session without a tray.
    bool isDetachedWindowModeActive() const;

    PopoverWindow* popover() const { return m_popover.get(); }
    DetachedWindow* detachedWindow() const { return m_detachedWindow.get(); }
    bool isPopoverShown() const;
    bool isDetachedWindowVisible() const;

    // The tray icon's click: opens or closes the panel.
    void togglePopover();

    void openPopover();
    void closePopover();
    void ensurePopoverContentLoaded();
    void openDetachedWindow();
    // `preferringFrame` (screen coordinates) places a window that has never been shown.
    void openDetachedWindow(const QRect& preferringFrame);
    void closeDetachedWindow();
    // The user's close (the close button, Esc): hides the window, or, in a session without a tray
    // where the window is all there is, asks the application to quit.
    void closeDetachedWindowByUser();
    // The panel where the mode says: in the popover or in the detached window.
    void requestOpenPopover();
    void applyInterfaceAppearanceToContainers();
    // Opens the panel 0.34 s after launch, unless the desktop started the application at login.
    void performStartupNudgeIfNeeded(bool isAutoLaunchAtLogin);
    int autoCloseSuspendCount() const;
    // Whether the popover closes when it loses activation (application-defined: only when asked).
    bool popoverClosesByItself() const;
    // Where the pointer is and whether a button is held, also over other applications' windows.
    // An unset member keeps the own one (the X server's pointer, else Qt's).
    struct PointerHooks
    {
        std::function<bool()> isButtonHeld;
        std::function<QPoint()> position; // global
    };
    void setPointerHooks(PointerHooks hooks);
    bool isAwaitingReleaseAfterDeactivation() const { return m_deactivationReleasePoll.has_value(); }

Q_SIGNALS:
    // The user closed the only window of a session without a tray; the window is still shown.
    void lastWindowCloseRequested();
    // The popover or the window is about to show the panel, or has just stopped showing it.
    void panelOpening();
    void panelHidden();

private:
    void ensureDetachedWindowLoaded();
    void setDetachedWindowContentSize(int width, int height);
    void positionDetachedWindowNearStatusItem();
    void applyDetachedWindowModeChange(bool enabled);
    void applyPopoverSizeFromSettingsIfNeeded();
    void schedulePopoverRealignPasses();
    // Puts the shown popover where its anchor and size say.
    void alignPopoverToAnchor();
    double maxPopoverHeightForCurrentStatusItem() const;
    double ninetyPercentVisibleHeight() const;
    // The panel height for a requested one.
    double boundedPanelHeight(double requested) const;
    // Closes every visible open or save dialog (cancelled).
    void closeVisibleFilePanels();
    // The shown popover lost activation: closes it when the auto-close rules allow; with a mouse
    // button held, at its release unless it came up over the popover.
    void popoverDidDeactivate();

    // The handlers of the application-wide notifications.
    void popoverDidClose();
    void menuPreferredHeightDidChange(const QVariant& height);
    void colorPanelDidOpen();
    void requestClosePopover();
    void requestReopenPopover();
    void requestRealignPopover();
    void suspendPopoverAutoClose();
    void resumePopoverAutoClose();

    void connectSettings();
    // The palette of the scheme the panel draws in, on the popover and the detached window.
    void applyPanelPaletteToContainers();
    void subscribeToNotifications();
    void schedulePopoverPrewarm();
    void orderColorPanelOut();
    // Looks at the held button every 50 ms; at its release closes the popover or keeps it.
    void pollDeactivationRelease();
    bool activationWentToOwnDialog() const;
    bool isPointerButtonHeld() const;
    QPoint pointerPosition() const;
    QScreen* statusItemScreen() const;
    void openDetachedWindowPreferring(const QRect* preferringFrame);
    // The main panel for one of the two containers.
    MenuContentView* makePanel(bool isDetachedWindowContent);

    BorderWorkflowModel& m_model;
    class PanelPresentation& m_presentation;
    const QSystemTrayIcon* m_statusItem; // none in a session without a tray
    // The two containers go first of all, in the destructor: their panels' teardown must find the
    // rest of the shell deaf but still there.
    std::unique_ptr<PopoverWindow> m_popover;
    std::unique_ptr<DetachedWindow> m_detachedWindow;
    std::unique_ptr<PopoverAutoClose> m_autoClose;
    PointerHooks m_pointerHooks;
    // The next look at the button that was held when the popover lost activation; a Clock task.
    std::optional<quint64> m_deactivationReleasePoll;
    bool m_trayAvailable = false;
    bool m_detachedWindowRestoredFrameFromDefaults = false;
    bool m_detachedWindowHasEverBeenShown = false;
    // Nothing turns this on: the popover always hangs from the tray icon.
    bool m_preferLastPopoverScreenOnNextOpen = false;
};
