/*
 * Builds the shell's parts in the constructor and ties them together with signals and hook
 * functions; after that the parts work without passing through here. The tray icon comes first
 * because the windows need its status item, and the windows come before the progress hooks, the
 * keys and the drop zone, which ask them what is on screen. Whether there is a tray is settled
 * once, at construction, and decides between the popover and the window mode. The share menu's
 * anchor is worked out anew at each request, from whichever panel window is up then.
 */
#include "StatusBarController.h"

#include "AppSettings.h"
#include "BorderWorkflowModel.h"
#include "DetachedWindow.h"
#include "DropZone.h"
#include "DropZoneHooks.h"
#include "L10n.h"
#include "NotificationHub.h"
#include "NotificationNames.h"
#include "OutputActions.h"
#include "PanelPresentation.h"
#include "PanelWindows.h"
#include "PopoverAutoClose.h"
#include "PopoverWindow.h"
#include "ShellShortcuts.h"
#include "TrayIcon.h"
#include "TrayProgress.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QSystemTrayIcon>

namespace {
Q_LOGGING_CATEGORY(shellShareLog, "tessaline.share", QtInfoMsg)

std::optional<bool> trayAvailableOverride;
} // namespace

// Read only while a controller is being constructed, so it has to be set before that; a later
// change does not reach a controller that already exists.
void StatusBarController::setTrayAvailableOverride(std::optional<bool> available)
{
    trayAvailableOverride = available;
}

StatusBarController::StatusBarController(BorderWorkflowModel& model, QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_panelPresentation(std::make_unique<PanelPresentation>())
{
    // The containers and the tray icon exist from the start; the popover's content comes with the
    // prewarm or the first opening.
    const bool trayAvailable = trayAvailableOverride.value_or(QSystemTrayIcon::isSystemTrayAvailable());
    // Made before the panel windows, which are given its status item below.
    m_trayIcon = std::make_unique<TrayIcon>(m_model, trayAvailable);
    m_progress = std::make_unique<TrayProgress>(m_model);
    m_panelWindows = std::make_unique<PanelWindows>(
        m_model, *m_panelPresentation, trayAvailable, m_trayIcon->statusItem());
    // The lambdas below capture these plain pointers, which stay good because both objects are
    // made once here and kept until the controller goes.
    PanelWindows* windows = m_panelWindows.get();
    TrayProgress* progress = m_progress.get();

    installSharePickerAnchorProvider();

    // Passing the windows as the context object makes Qt drop the connection when they are
    // destroyed, so the captured pointer is not used by a late signal.
    connect(m_trayIcon.get(), &TrayIcon::anchorTaken, windows,
        [windows](const PopoverPlacement::Anchor& anchor) { windows->popover()->setAnchor(anchor); });
    connect(m_trayIcon.get(), &TrayIcon::clicked, windows, &PanelWindows::togglePopover);
    connect(m_trayIcon.get(), &TrayIcon::openPanelRequested, windows, &PanelWindows::requestOpenPopover);
    // Whatever the panel holds in memory stays while it is up, and may go a while after it closed.
    connect(windows, &PanelWindows::panelOpening, progress, &TrayProgress::cancelIdleTrim);
    connect(windows, &PanelWindows::panelHidden, progress, [progress] { progress->scheduleIdleTrim(false); });

    if (trayAvailable) {
        m_trayIcon->show();
    } else {
        // Nowhere to hang a popover: the window takes its place for this session, and the user
        // is told once why the panel looks different.
        m_model.setStatusText(L10n::t(L10nKey::statusNoTrayWindowMode));
    }

    // progress bindings
    QSystemTrayIcon* statusItem = m_trayIcon->statusItem();
    // The progress part knows neither the status item nor the windows; it reaches both through
    // these functions. Without a status item the first two stay empty, while the window queries
    // are always set.
    TrayProgress::ProgressHooks progressHooks;
    if (statusItem) {
        progressHooks.setStatusIcon = [statusItem](const QIcon& icon) { statusItem->setIcon(icon); };
        progressHooks.setStatusToolTip = [statusItem](const QString& text) { statusItem->setToolTip(text); };
    }
    progressHooks.isPopoverShown = [windows] { return windows->isPopoverShown(); };
    progressHooks.isDetachedWindowVisible = [windows] { return windows->isDetachedWindowVisible(); };
    progressHooks.isDetachedWindowMode = [windows] { return windows->isDetachedWindowModeActive(); };
    // The hooks go in before the bindings are connected, so that an update arriving through a
    // binding finds them in place.
    m_progress->setProgressHooks(std::move(progressHooks));
    m_progress->connectProgressBindings();

    // keys
    m_shortcuts = std::make_unique<ShellShortcuts>(m_model, *windows, *progress);
    m_shortcuts->installShortcutFilter();

    // drop zone
    m_dropZone = std::make_unique<DropZone>(m_model);
    DropZoneHooks dropZoneHooks;
    // Asked at call time because the icon can move in the tray; without a status item the answer
    // is a null rectangle.
    dropZoneHooks.trayIconGeometry = [statusItem] { return statusItem ? statusItem->geometry() : QRect(); };
    dropZoneHooks.isPopoverShown = [windows] { return windows->isPopoverShown(); };
    dropZoneHooks.isDetachedWindowMode = [windows] { return windows->isDetachedWindowModeActive(); };
    m_dropZone->setDropZoneHooks(dropZoneHooks);
    m_dropZone->startDropZoneWatcher();

    windows->applyInterfaceAppearanceToContainers();
}

StatusBarController::~StatusBarController() = default;

void StatusBarController::installSharePickerAnchorProvider()
{
    // The provider is stored with the model's output actions, and the model is only a reference
    // here that may outlive this controller. The guarded pointer turns null when the controller is
    // gone, and the provider then answers nullopt instead of touching freed memory.
    QPointer<StatusBarController> self(this);
    OutputActions& actions = m_model.outputActions();
    actions.setSharePickerAnchorProvider([self]() -> std::optional<OutputActions::SharePickerAnchor> {
        if (!self)
            return std::nullopt;
        const PanelWindows& windows = self->panelWindows();
        QWidget* host = nullptr;
        // The popover wins when both windows are up.
        if (windows.isPopoverShown())
            host = windows.popover();
        else if (windows.isDetachedWindowVisible())
            host = windows.detachedWindow();
        if (!host) {
            // The tray icon is no widget on this desktop, so there is nothing to hang the menu
            // from: the model hands the copy to the default application instead.
            qCWarning(shellShareLog).noquote()
                << QStringLiteral("[Anker] kein Host-Fenster (popover.isShown=%1, detached=%2)")
                       .arg(windows.isPopoverShown())
                       .arg(windows.isDetachedWindowVisible());
            return std::nullopt;
        }
        QWidget* content = host;
        // The click is in screen coordinates and the anchor needs those of the host. In a host 300
        // wide, a click at x 100 gives 99, so the 2 by 2 rectangle surrounds it. A click at 400 is
        // held to 298, ending at the right edge, and one left of the host gives 0. The outer max
        // also keeps the result at 0 when the host is narrower than 2.
        const QPoint point = content->mapFromGlobal(self->m_model.outputActions().shareClickScreenPoint());
        const int x = std::max(0, std::min(point.x() - 1, content->width() - 2));
        const int y = std::max(0, std::min(point.y() - 1, content->height() - 2));
        const QRect rect(x, y, 2, 2);
        qCInfo(shellShareLog).noquote() << QStringLiteral("[Anker] %1 rect=%2,%3 %4x%5")
                                               .arg(QString::fromLatin1(host->metaObject()->className()))
                                               .arg(rect.x())
                                               .arg(rect.y())
                                               .arg(rect.width())
                                               .arg(rect.height());
        return OutputActions::SharePickerAnchor {content, rect};
    });
}
