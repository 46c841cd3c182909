#pragma once
// The application's own keys and wheel while the panel is up, in the application's key and wheel
// filter ahead of the panels' monitors: presets, saving, printing, the clipboard, sharing, the Esc
// cascade, the image editor's single keys, and Ctrl with the wheel for the frame widths. It reaches
// the panel windows and the status icon through its hooks. Main thread only.

#include <QObject>

#include <functional>
#include <optional>

class BorderWorkflowModel;
class PanelWindows;
class QKeyEvent;
class QPoint;
class QWheelEvent;
class QWidget;
class ShortcutEventFilter;
class TrayProgress;

class ShellShortcuts : public QObject
{
    Q_OBJECT

public:
    // `windows` and `progress` fill the hooks a test leaves unset; both outlive this object.
    ShellShortcuts(
        BorderWorkflowModel& model, PanelWindows& windows, TrayProgress& progress, QObject* parent = nullptr);

    // What the application-wide keys and the wheel need from the panel's windows and the model.
    // installShortcutFilter() fills them from the panel windows, the progress and the model; tests
    // replace single members. An unset member given to setShortcutHooks keeps the own one.
    struct ShortcutHooks
    {
        // The panel's windows, none before they exist.
        std::function<QWidget*()> popoverWindow;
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
    // Fills the hooks and makes these handlers the shell's in the application's key and wheel
    // filter. The controller calls it once; later calls do nothing.
    void installShortcutFilter();
    // The application's filter (ShortcutEventFilter::application()), in which the panels' monitors
    // run after the shell's handlers.
    ShortcutEventFilter* shortcutEventFilter() const { return m_shortcutFilter; }

    // True: the key or wheel event was handled and goes no further. `eventWindow` is the top-level
    // widget the event was sent to, none when it has no window.
    bool handleKeyDown(const QKeyEvent& event, QWidget* eventWindow);
    bool handleScrollWheel(const QWheelEvent& event, QWidget* eventWindow);
    // A click in the popover outside every text field ends the editing of the focused one.
    void clearTextFocusIfNeeded(const QPoint& screenPoint);

    // Frame 0 is the primary frame, 1 the secondary one.
    struct WidthState
    {
        double value = 0;
        bool isPixel = false;
    };
    WidthState currentWidthState(int frame) const;
    double frame1ScrollCarry() const { return m_frame1ScrollCarry; }
    double frame2ScrollCarry() const { return m_frame2ScrollCarry; }

private:
    // The focused widget of the event's window (else of the popover) takes typed text.
    bool isTypingInEditableTextInput(QWidget* eventWindow) const;
    // Applies the look of preset slot 0...7; nothing for another index.
    void loadPreset(int index);
    // The digit keys 1...8 by their place on the keyboard: slot 0...7; none for another key.
    static std::optional<int> presetIndexForKeyCode(int keyCode);
    double scrollThreshold(int frame, bool precise) const;
    // One width step up (+1) or down (-1); false when the width did not change.
    bool applyWidthStep(int frame, int direction);
    ShortcutHooks defaultShortcutHooks();
    bool isPanelInFront(QWidget* eventWindow) const;
    bool handleEscapeKey(QWidget* eventWindow);
    // Takes the focus from the text field being edited in the key's window.
    void endTextEditing(QWidget* eventWindow);
    void resetToDefaultColorsFromShortcut();

    BorderWorkflowModel& m_model;
    PanelWindows& m_windows;
    TrayProgress& m_progress;
    // Without a tray the panel's window is all there is, and Esc while typing only ends the typing.
    bool m_trayAvailable = false;
    ShortcutHooks m_shortcutHooks;
    ShortcutEventFilter* m_shortcutFilter = nullptr; // the application's, set by installShortcutFilter
    // Wheel distance not yet turned into a width step, per frame.
    double m_frame1ScrollCarry = 0;
    double m_frame2ScrollCarry = 0;
};
