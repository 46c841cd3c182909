#pragma once
// The shell's controller: a small front over its parts, each its own object: the tray icon and its
// context menu, the panel's windows (the popover and the detached window), the progress in the icon
// and the launcher, the drop-zone panel, and the application-wide keys. The front makes the parts,
// wires them to one another and hands them out. Main thread only.

#include <QObject>

#include <memory>
#include <optional>

class BorderWorkflowModel;
class DropZone;
class PanelWindows;
class ShellShortcuts;
class TrayIcon;
class TrayProgress;

class StatusBarController : public QObject
{
    Q_OBJECT

public:
    explicit StatusBarController(BorderWorkflowModel& model, QObject* parent = nullptr);
    ~StatusBarController() override;

    BorderWorkflowModel& model() const { return m_model; }
    // What the panel on screen shows; both panels write it, the keys read it.
    class PanelPresentation& panelPresentation() const { return *m_panelPresentation; }

    // For tests: whether the session has a tray, in place of asking the desktop; none asks again.
    static void setTrayAvailableOverride(std::optional<bool> available);

    TrayIcon& trayIcon() const { return *m_trayIcon; }
    TrayProgress& progress() const { return *m_progress; }
    ShellShortcuts& shortcuts() const { return *m_shortcuts; }
    DropZone& dropZone() const { return *m_dropZone; }
    PanelWindows& panelWindows() const { return *m_panelWindows; }

private:
    // The share menu hangs from the window that shows the panel.
    void installSharePickerAnchorProvider();

    BorderWorkflowModel& m_model;
    // Outlives the panels that write it.
    std::unique_ptr<class PanelPresentation> m_panelPresentation;
    std::unique_ptr<TrayIcon> m_trayIcon;
    std::unique_ptr<TrayProgress> m_progress;
    std::unique_ptr<ShellShortcuts> m_shortcuts;
    std::unique_ptr<DropZone> m_dropZone;
    // Last, so destroyed first: the panels' teardown in the windows must find the other parts still
    // there, and the windows deaf to them.
    std::unique_ptr<PanelWindows> m_panelWindows;
};
