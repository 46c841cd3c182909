#pragma once
// The shell's one controller: the tray icon, the panel in its popover window or the detached
// window, the drop-zone panel, the context menu, the application-wide keys and the progress shown
// in the icon and the launcher. Main thread only.

#include <QObject>
#include <QPoint>

#include <functional>
#include <memory>
#include <optional>

class BorderWorkflowModel;

class StatusBarController : public QObject
{
    Q_OBJECT

public:
    explicit StatusBarController(BorderWorkflowModel& model, QObject* parent = nullptr);
    ~StatusBarController() override;

    BorderWorkflowModel& model() const { return m_model; }
    // What the panel on screen shows; both panels write it, the keys read it.
    class PanelPresentation& panelPresentation() const { return *m_panelPresentation; }

    // ==== core: tray icon, popover, detached window, context menu (StatusBarController.cpp,
    // StatusBarController+Popover.cpp, StatusBarController+ContextMenu.cpp) ====
    // The panel's width and its height bounds, in device-independent pixels.
    static constexpr int panelWidth = 620;
    static constexpr int minimumPanelHeight = 560;

    // For tests: whether the session has a tray, in place of asking the desktop; none asks again.
    static void setTrayAvailableOverride(std::optional<bool> available);
    // False for the whole session where the desktop has no tray; the panel then lives in the
    // detached window.
    bool isTrayAvailable() const { return m_trayAvailable; }
    // The detached-window setting, or a session without a tray.
    bool isDetachedWindowModeActive() const;

    class QSystemTrayIcon* statusItem() const { return m_statusItem.get(); }
    class PopoverWindow* popover() const { return m_popover.get(); }
    class DetachedWindow* detachedWindow() const { return m_detachedWindow.get(); }
    bool isPopoverShown() const;
    bool isDetachedWindowVisible() const;

    // The tray icon's click: opens or closes the panel.
    void togglePopover();

    void openPopover();
    void closePopover();
    void ensurePopoverContentLoaded();
    void openDetachedWindow();
    // `preferringFrame` (screen coordinates) places a window that has never been shown.
    void openDetachedWindow(const class QRect& preferringFrame);
    void closeDetachedWindow();
    // The user's close (the close button, Esc): hides the window, or, in a session without a tray
    // where the window is all there is, asks the application to quit.
    void closeDetachedWindowByUser();
    void ensureDetachedWindowLoaded();
    void setDetachedWindowContentSize(int width, int height);
    void positionDetachedWindowNearStatusItem();
    void applyDetachedWindowModeChange(bool enabled);
    void applyPopoverSizeFromSettingsIfNeeded();
    void applyInterfaceAppearanceToContainers();
    void schedulePopoverRealignPasses();
    // Puts the shown popover where its anchor and size say.
    void alignPopoverToAnchor();
    double maxPopoverHeightForCurrentStatusItem() const;
    double ninetyPercentVisibleHeight() const;
    // The panel height for a requested one.
    double boundedPanelHeight(double requested) const;
    // Opens the panel 0.34 s after launch, unless the desktop started the application at login.
    void performStartupNudgeIfNeeded(bool isAutoLaunchAtLogin);
    // Closes every visible open or save dialog (cancelled).
    void closeVisibleFilePanels();
    int autoCloseSuspendCount() const;
    // Whether the popover closes when it loses activation (application-defined: only when asked).
    bool popoverClosesByItself() const;
    // The shown popover lost activation: closes it when the auto-close rules allow; with a mouse
    // button held, at its release unless it came up over the popover.
    void popoverDidDeactivate();
    // Where the pointer is and whether a button is held, also over other applications' windows.
    // An unset member keeps the controller's own (the X server's pointer, else Qt's).
    struct PointerHooks
    {
        std::function<bool()> isButtonHeld;
        std::function<QPoint()> position; // global
    };
    void setPointerHooks(PointerHooks hooks);
    bool isAwaitingReleaseAfterDeactivation() const { return m_deactivationReleasePoll.has_value(); }

    // The handlers of the application-wide notifications.
    void popoverDidClose();
    void menuPreferredHeightDidChange(const class QVariant& height);
    void colorPanelDidOpen();
    void requestClosePopover();
    void requestOpenPopover();
    void requestReopenPopover();
    void requestRealignPopover();
    void suspendPopoverAutoClose();
    void resumePopoverAutoClose();

    // The tray icon's menu, rebuilt each time it opens so its texts and check marks are current.
    class QMenu* statusContextMenu() const { return m_statusMenu.get(); }
    void rebuildStatusContextMenu();
    void openPopoverFromContextMenu();
    void quickProcessFromContextMenu();
    void openPreferencesFromContextMenu();
    void selectSystemLanguageFromContextMenu();
    void selectLanguageFromContextMenu(const class QString& code);
    void showAboutFromContextMenu();
    void showHelpFromContextMenu();
    void showShortcutSheetFromContextMenu();
    void quitFromContextMenu();
    // ==== end of core ====

    // ==== progress: status icon, tooltip, launcher entry, idle trim (StatusBarController+Progress.cpp) ====
    // What the progress display needs from the tray icon and the panel windows; the core installs
    // them. An unset hook means no tray icon, or a window that is not shown.
    struct ProgressHooks
    {
        std::function<void(const class QIcon&)> setStatusIcon;
        std::function<void(const QString&)> setStatusToolTip;
        std::function<bool()> isPopoverShown;
        std::function<bool()> isDetachedWindowVisible;
        // Unset: the detachedWindowMode setting. Set it when the session runs detached without a tray.
        std::function<bool()> isDetachedWindowMode;
    };
    void setProgressHooks(ProgressHooks hooks);
    // Ties the icon, tooltip, launcher entry and idle trim to the model and the settings, and takes
    // their current values at once. Called once, from the constructor; later calls do nothing.
    void connectProgressBindings();

    class QIcon makeStatusTemplateIcon() const;
    // progress 0...1, or negative while the number of files is not known yet.
    class QIcon makeProgressIcon(double progress, int spinnerFrame) const;
    void flashStatusIcon();
    void updateTooltip();
    void startSpinner();
    void stopSpinner();
    void updateProcessingIcon();
    // "2m 05s"-style time left for the run, from the pace so far; none when too early to tell.
    std::optional<QString> estimatedRemainingText(int done, int total) const;
    static QString formatDuration(double seconds);
    void updateDockTileProgress(int done, int total);
    void clearDockTileProgress();
    // Releases the model's idle memory 12 s from now unless processing or the panel comes back.
    void scheduleIdleTrim(bool dropPreview);
    void cancelIdleTrim();

    int spinnerFrame() const { return m_spinnerFrame; }
    bool isSpinnerRunning() const { return m_spinnerTimer.has_value(); }
    bool isShowingProgressIndicator() const { return m_showingIndicator; }
    bool hasPendingIdleTrim() const { return m_idleTrimWorkItem.has_value(); }
    // ==== end of progress ====

    // ==== drop zone (StatusBarController+DropZone.cpp) ====
    // What the drop-zone panel needs from the tray and the panel windows (DropZoneHooks.h); the
    // core installs them.
    void setDropZoneHooks(const struct DropZoneHooks& hooks);
    // Starts watching other applications' drags (X11 only; off on native Wayland). Called once,
    // from the constructor; later calls do nothing. False when the panel stays off.
    bool startDropZoneWatcher();
    // One look at a running drag: shows the panel near the tray's edge, hides it elsewhere.
    void handleGlobalDragProximity(const struct DropZoneDragState& drag);
    // The drag ended (the left button went up) with the pointer there.
    void handleDropZoneDragEnded(const class QPoint& lastPointer);
    void showDropZonePanel();
    void scheduleDropZoneHide();
    void hideDropZonePanel(bool animated);
    class DropZonePanel* dropZonePanel() const { return m_dropZonePanel; }
    bool hasPendingDropZoneHide() const { return m_dropZoneHideWorkItem.has_value(); }
    // ==== end of drop zone ====

    // ==== keys and wheel (StatusBarController+Shortcuts.cpp) ====
    // What the application-wide keys and the wheel need from the panel's windows and the model.
    // installShortcutFilter() fills them from this controller; tests replace single members. An
    // unset member given to setShortcutHooks keeps the controller's own.
    struct ShortcutHooks
    {
        // The panel's windows, none before they exist.
        std::function<class QWidget*()> popoverWindow;
        std::function<QWidget*()> detachedWindow;
        std::function<bool()> isPopoverShown;
        std::function<bool()> isDetachedWindowVisible;
        std::function<void()> closePopover;
        std::function<void()> closeDetachedWindow;
        std::function<bool()> hasVisibleFilePanel;
        // The model's framed preview exists.
        std::function<bool()> hasPreviewImage;
        // The operations the keys start.
        std::function<void()> flashStatusIcon;
        std::function<void()> processCurrentPreviewImage;
        std::function<void()> printCurrentPreviewImage;
        std::function<void()> copyCurrentPreviewImageToClipboard;
        std::function<void()> loadPreviewFromClipboard;
        std::function<void()> choosePreviewImage;
        std::function<void()> shareViaMessages;
        std::function<void()> shareViaMail;
        // The share menu of the desktop, in place of the nearby-devices picker.
        std::function<void()> shareViaMenu;
    };
    void setShortcutHooks(ShortcutHooks hooks);
    const ShortcutHooks& shortcutHooks() const { return m_shortcutHooks; }
    // Fills the hooks and makes this controller's handlers the shell's in the application's key
    // and wheel filter. Called once, from the constructor; later calls do nothing.
    void installShortcutFilter();
    // The application's filter (ShortcutEventFilter::application()), in which the panels' monitors
    // run after the shell's handlers.
    class ShortcutEventFilter* shortcutEventFilter() const { return m_shortcutFilter; }

    // True: the key or wheel event was handled and goes no further. `eventWindow` is the top-level
    // widget the event was sent to, none when it has no window.
    bool handleKeyDown(const class QKeyEvent& event, QWidget* eventWindow);
    bool handleScrollWheel(const class QWheelEvent& event, QWidget* eventWindow);
    // A click in the popover outside every text field ends the editing of the focused one.
    void clearTextFocusIfNeeded(const class QPoint& screenPoint);
    // The focused widget of the event's window (else of the popover) takes typed text.
    bool isTypingInEditableTextInput(QWidget* eventWindow) const;
    // Applies the look of preset slot 0...7; nothing for another index.
    void loadPreset(int index);
    // The digit keys 1...8 by their place on the keyboard: slot 0...7; none for another key.
    static std::optional<int> presetIndexForKeyCode(int keyCode);

    // Frame 0 is the primary frame, 1 the secondary one.
    struct WidthState
    {
        double value = 0;
        bool isPixel = false;
    };
    WidthState currentWidthState(int frame) const;
    double scrollThreshold(int frame, bool precise) const;
    // One width step up (+1) or down (-1); false when the width did not change.
    bool applyWidthStep(int frame, int direction);
    double frame1ScrollCarry() const { return m_frame1ScrollCarry; }
    double frame2ScrollCarry() const { return m_frame2ScrollCarry; }
    // ==== end of keys ====

Q_SIGNALS:
    // The user closed the only window of a session without a tray; the window is still shown.
    void lastWindowCloseRequested();

private:
    BorderWorkflowModel& m_model;
    // Outlives the panels that write it.
    std::unique_ptr<class PanelPresentation> m_panelPresentation;

    // ==== core: private ====
    void connectCoreSubscriptions();
    // The palette of the scheme the panel draws in, on the popover and the detached window.
    void applyPanelPaletteToContainers();
    void subscribeToNotifications();
    void schedulePopoverPrewarm();
    void installSharePickerAnchorProvider();
    void handleTrayActivation(int reason);
    void orderColorPanelOut();
    // Looks at the held button every 50 ms; at its release closes the popover or keeps it.
    void pollDeactivationRelease();
    bool activationWentToOwnDialog() const;
    bool isPointerButtonHeld() const;
    QPoint pointerPosition() const;
    class QScreen* statusItemScreen() const;
    void openDetachedWindowPreferring(const class QRect* preferringFrame);
    // The main panel for one of the two containers.
    class MenuContentView* makePanel(bool isDetachedWindowContent);

    // The two containers go first of all, in the destructor: their panels' teardown must find the
    // rest of the controller deaf but still there.
    std::unique_ptr<class PopoverWindow> m_popover;
    // Before the tray icon, which shows it: destroyed after it.
    std::unique_ptr<class QMenu> m_statusMenu;
    std::unique_ptr<class QSystemTrayIcon> m_statusItem; // none in a session without a tray
    std::unique_ptr<class DetachedWindow> m_detachedWindow;
    std::unique_ptr<class PopoverAutoClose> m_autoClose;
    PointerHooks m_pointerHooks;
    // The next look at the button that was held when the popover lost activation; a Clock task.
    std::optional<quint64> m_deactivationReleasePoll;
    bool m_trayAvailable = false;
    bool m_detachedWindowRestoredFrameFromDefaults = false;
    bool m_detachedWindowHasEverBeenShown = false;
    // Nothing turns this on: the popover always hangs from the tray icon.
    bool m_preferLastPopoverScreenOnNextOpen = false;
    // ==== end ====

    // ==== progress: private ====
    void spinnerTick();
    void handleProcessingChanged(bool processing);
    // Shows the resting or progress picture, yellow while a flash lasts.
    void applyStatusIcon();
    bool progressInDetachedWindowMode() const;
    bool progressPanelIsShowing() const;

    ProgressHooks m_progressHooks;
    bool m_progressBindingsConnected = false;
    std::optional<quint64> m_spinnerTimer; // the pending Clock task of the next frame
    int m_spinnerFrame = 0;
    std::optional<std::chrono::time_point<std::chrono::steady_clock, std::chrono::nanoseconds>>
        m_processingStartDate; // a Clock::TimePoint
    bool m_showingIndicator = false;
    std::optional<double> m_shownProgress; // none: the resting picture
    int m_statusIconFlashes = 0; // flashes whose 0.25 s have not yet passed
    class LauncherEntry* m_dockTile = nullptr; // created on first use, then kept
    std::optional<quint64> m_idleTrimWorkItem; // a Clock task
    // ==== end ====

    // ==== drop zone: private ====
    void dropZonePanelDestroyed(QObject* panel);
    bool dropZoneInDetachedWindowMode() const;

    std::shared_ptr<const DropZoneHooks> m_dropZoneHooks; // null until the core installs them
    class DropZoneDragWatcher* m_dropZoneWatcher = nullptr; // a child, made by startDropZoneWatcher
    class DropZonePanel* m_dropZonePanel = nullptr; // only while shown
    std::optional<quint64> m_dropZoneHideWorkItem; // a Clock task
    // ==== end ====

    // ==== keys: private ====
    ShortcutHooks defaultShortcutHooks();
    bool isPanelInFront(QWidget* eventWindow) const;
    bool handleEscapeKey(QWidget* eventWindow);
    // Takes the focus from the text field being edited in the key's window.
    void endTextEditing(QWidget* eventWindow);
    void resetToDefaultColorsFromShortcut();

    ShortcutHooks m_shortcutHooks;
    class ShortcutEventFilter* m_shortcutFilter = nullptr; // the application's, set by installShortcutFilter
    // Wheel distance not yet turned into a width step, per frame.
    double m_frame1ScrollCarry = 0;
    double m_frame2ScrollCarry = 0;
    // ==== end ====
};
