// The drop-zone panel: while another application drags image files near the tray's screen edge,
// a callout comes up under the tray icon and takes the drop. The tray icon itself takes no drops
// on Linux (neither StatusNotifierItem nor XEmbed icons are drop targets); files dropped on the
// launcher icon arrive through the desktop file and the single-instance hand-off instead.

#include "DropZone.h"

#include "AppSettings.h"
#include "BatchQueue.h"
#include "BorderWorkflowModel.h"
#include "Clock.h"
#include "DropZoneDragState.h"
#include "DropZoneDragWatcher.h"
#include "DropZoneGeometry.h"
#include "DropZoneHooks.h"
#include "DropZonePanel.h"
#include "DropZoneRules.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

#include <algorithm>

namespace {

constexpr double hideDelaySeconds = 0.35;

// The index is 0 when there is no primary screen, and also when the list is empty, so callers must
// check the list before using it.
QList<QRect> screenGeometries(int* primaryIndex)
{
    QList<QRect> geometries;
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (QScreen* screen : screens)
        geometries.append(screen->geometry());
    *primaryIndex = std::max<int>(0, int(screens.indexOf(QGuiApplication::primaryScreen())));
    return geometries;
}

// QColor turns invalid when a component is outside 0 to 255, so stored values are clamped first.
QColor frameColor(int red, int green, int blue)
{
    return QColor(std::clamp(red, 0, 255), std::clamp(green, 0, 255), std::clamp(blue, 0, 255));
}

} // namespace

DropZone::DropZone(BorderWorkflowModel& model, QObject* parent)
    : QObject(parent)
    , m_model(model)
{
}

void DropZone::setDropZoneHooks(const DropZoneHooks& hooks)
{
    m_dropZoneHooks = std::make_shared<const DropZoneHooks>(hooks);
}

namespace {

// Gives a null rectangle while no hooks are installed or the hook is unset; showDropZonePanel then
// falls back to the primary screen.
QRect trayIconGeometry(const DropZoneHooks* hooks)
{
    return hooks && hooks->trayIconGeometry ? hooks->trayIconGeometry() : QRect();
}

} // namespace

// The watcher is made on the first call and kept even when it fails to start, so later calls
// report its state instead of trying again. The signals are connected only after a successful
// start.
bool DropZone::startDropZoneWatcher()
{
    if (m_dropZoneWatcher)
        return m_dropZoneWatcher->isWatching();
    m_dropZoneWatcher = new DropZoneDragWatcher(this);
    if (!m_dropZoneWatcher->start())
        return false;
    connect(m_dropZoneWatcher, &DropZoneDragWatcher::dragMoved, this,
        [this](const DropZoneDragState& drag) { handleGlobalDragProximity(drag); });
    connect(m_dropZoneWatcher, &DropZoneDragWatcher::dragEnded, this,
        [this](const QPoint& lastPointer) { handleDropZoneDragEnded(lastPointer); });
    return true;
}

bool DropZone::dropZoneInDetachedWindowMode() const
{
    if (m_dropZoneHooks && m_dropZoneHooks->isDetachedWindowMode)
        return m_dropZoneHooks->isDetachedWindowMode();
    return m_model.settings().detachedWindowMode();
}

// Gathers the present state afresh for each report, so changed screens, a moved tray icon or a
// newly opened popover count at once. The decision itself is left to DropZoneRules; this method
// only carries it out.
void DropZone::handleGlobalDragProximity(const DropZoneDragState& drag)
{
    DropZoneRules::Input input;
    input.popoverShown
        = m_dropZoneHooks && m_dropZoneHooks->isPopoverShown && m_dropZoneHooks->isPopoverShown();
    input.detachedWindowMode = dropZoneInDetachedWindowMode();
    input.drag = drag;
    input.screens = screenGeometries(&input.primaryScreen);
    const QRect tray = trayIconGeometry(m_dropZoneHooks.get());
    input.edge = DropZoneGeometry::trayEdge(tray, input.screens);

    switch (DropZoneRules::decide(input)) {
    case DropZoneRules::Action::none:
        break;
    case DropZoneRules::Action::hideNow:
        hideDropZonePanel(false);
        break;
    case DropZoneRules::Action::scheduleHide:
        scheduleDropZoneHide();
        break;
    case DropZoneRules::Action::show:
        // The pointer came back before the delay ran out. Without the cancel, the old task would
        // hide the panel under a drag that is near again.
        if (m_dropZoneHideWorkItem) {
            Clock::shared().cancel(*m_dropZoneHideWorkItem);
            m_dropZoneHideWorkItem.reset();
        }
        showDropZonePanel();
        break;
    }
}

void DropZone::handleDropZoneDragEnded(const QPoint& lastPointer)
{
    // A release over the panel is a drop on it: the source's drop message is still on its way, and
    // the window must outlive it or the files are lost. The drop hides the panel itself.
    if (m_dropZonePanel && m_dropZonePanel->frameGeometry().contains(lastPointer)) {
        // Covers a release that brings no drop: the panel still goes after the delay. If the drop
        // does arrive, its handler hides the panel and cancels this task.
        scheduleDropZoneHide();
        return;
    }
    hideDropZonePanel(true);
}

// Reached again on each report while the drag stays near, hence the early return: a visible panel
// keeps its place and colours until it is hidden.
void DropZone::showDropZonePanel()
{
    if (m_dropZonePanel)
        return;
    int primaryIndex = 0;
    const QList<QRect> screens = screenGeometries(&primaryIndex);
    const QRect tray = trayIconGeometry(m_dropZoneHooks.get());
    // A valid icon rectangle picks the screen under its centre. Without one the primary screen
    // serves, and -1 stands for no screens at all, which ends the attempt.
    const int screenIndex = tray.isValid()
        ? DropZoneGeometry::screenIndexAt(tray.center(), screens, primaryIndex)
        : (screens.isEmpty() ? -1 : primaryIndex);
    if (screenIndex < 0)
        return;
    const auto edge = DropZoneGeometry::trayEdge(tray, screens);
    const auto placement = DropZoneGeometry::panelPlacement(tray, edge, screens[screenIndex]);

    const AppSettings& settings = m_model.settings();
    DropZonePanelView::Appearance appearance;
    appearance.arrowX = placement.arrowX;
    appearance.edge = placement.edge;
    appearance.primaryColor
        = frameColor(settings.primaryRed(), settings.primaryGreen(), settings.primaryBlue());
    appearance.secondaryColor
        = frameColor(settings.secondaryRed(), settings.secondaryGreen(), settings.secondaryBlue());
    appearance.doubleBorderEnabled = settings.doubleBorderEnabled();

    auto* panel = new DropZonePanel(placement.frame, appearance);
    // The panel can outlive this object for a moment, since it is only deleted later, so its
    // callback must check before touching anything here.
    QPointer<DropZone> self(this);
    panel->view()->onDropURLs = [self](const QList<QUrl>& urls) {
        if (!self)
            return;
        self->hideDropZonePanel(false);
        // After the drop has been answered, so the source is not kept waiting on the batch's start.
        QMetaObject::invokeMethod(
            self,
            [self, urls] {
                if (self)
                    self->m_model.batchQueue().processInputURLs(
                        urls, BatchQueue::InputProcessingTrigger::external);
            },
            Qt::QueuedConnection);
    };
    connect(panel, &QObject::destroyed, this, &DropZone::dropZonePanelDestroyed);
    // The panel is given no parent here, so this connection is what removes it when the drop zone
    // goes away first.
    connect(this, &QObject::destroyed, panel, &QObject::deleteLater);
    m_dropZonePanel = panel;
    panel->present();
}

// A hide already under way is not restarted. Reports keep coming during a drag, and restarting the
// 0.35 seconds each time would push the hide back for as long as they last.
void DropZone::scheduleDropZoneHide()
{
    if (m_dropZoneHideWorkItem)
        return;
    QPointer<DropZone> self(this);
    m_dropZoneHideWorkItem = Clock::shared().schedule(seconds(hideDelaySeconds), this, [self] {
        if (!self)
            return;
        // Cleared first because this task is already running; hideDropZonePanel would otherwise
        // try to cancel it.
        self->m_dropZoneHideWorkItem.reset();
        self->hideDropZonePanel(true);
    });
}

// Any pending hide is dropped even when there is no panel, so an old task cannot cut short a panel
// shown later.
void DropZone::hideDropZonePanel(bool animated)
{
    if (m_dropZoneHideWorkItem) {
        Clock::shared().cancel(*m_dropZoneHideWorkItem);
        m_dropZoneHideWorkItem.reset();
    }
    if (!m_dropZonePanel)
        return;
    DropZonePanel* panel = m_dropZonePanel;
    // Forgotten before the dismissal, so a drag that returns while the old panel is still closing
    // gets a new one.
    m_dropZonePanel = nullptr;
    panel->dismiss(animated);
}

// The comparison matters when an earlier panel is destroyed after a new one was shown: the pointer
// to the new one must stay.
void DropZone::dropZonePanelDestroyed(QObject* panel)
{
    if (m_dropZonePanel == panel)
        m_dropZonePanel = nullptr;
}
