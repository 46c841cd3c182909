#pragma once
// The drop-zone panel: while another application drags image files near the tray's screen edge, a
// callout comes up under the tray icon and takes the drop, which starts a batch. It reaches the tray
// icon and the panel windows only through its hooks (DropZoneHooks.h). Main thread only.

#include <QObject>

#include <memory>
#include <optional>

class BorderWorkflowModel;
class DropZoneDragWatcher;
class DropZonePanel;
class QPoint;
struct DropZoneDragState;
struct DropZoneHooks;

class DropZone : public QObject
{
    Q_OBJECT

public:
    explicit DropZone(BorderWorkflowModel& model, QObject* parent = nullptr);

    // What the drop-zone panel needs from the tray and the panel windows; the controller installs
    // them.
    void setDropZoneHooks(const DropZoneHooks& hooks);
    // Starts watching other applications' drags (X11 only; off on native Wayland). The controller
    // calls it once; later calls do nothing. False when the panel stays off.
    bool startDropZoneWatcher();
    // One look at a running drag: shows the panel near the tray's edge, hides it elsewhere.
    void handleGlobalDragProximity(const DropZoneDragState& drag);
    // The drag ended (the left button went up) with the pointer there.
    void handleDropZoneDragEnded(const QPoint& lastPointer);
    DropZonePanel* dropZonePanel() const { return m_dropZonePanel; }
    bool hasPendingDropZoneHide() const { return m_dropZoneHideWorkItem.has_value(); }

private:
    void showDropZonePanel();
    void scheduleDropZoneHide();
    void hideDropZonePanel(bool animated);
    void dropZonePanelDestroyed(QObject* panel);
    bool dropZoneInDetachedWindowMode() const;

    BorderWorkflowModel& m_model;
    std::shared_ptr<const DropZoneHooks> m_dropZoneHooks; // null until the controller installs them
    DropZoneDragWatcher* m_dropZoneWatcher = nullptr; // a child, made by startDropZoneWatcher
    DropZonePanel* m_dropZonePanel = nullptr; // only while shown
    std::optional<quint64> m_dropZoneHideWorkItem; // a Clock task
};
