#include "StatusBarController.h"

#include "AppSettings.h"
#include "BorderWorkflowModel.h"
#include "Clock.h"
#include "DetachedWindow.h"
#include "DropZoneHooks.h"
#include "FilePanelVisibility.h"
#include "L10n.h"
#include "NotificationHub.h"
#include "NotificationNames.h"
#include "OutputActions.h"
#include "PanelPresentation.h"
#include "PopoverAutoClose.h"
#include "PopoverWindow.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLoggingCategory>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QSystemTrayIcon>

namespace {
Q_LOGGING_CATEGORY(shellPanelLog, "tessaline.panel", QtInfoMsg)
Q_LOGGING_CATEGORY(shellShareLog, "tessaline.share", QtInfoMsg)

std::optional<bool> trayAvailableOverride;

// Until the drawn status icons arrive: a framed square, the application's idea in one glyph, in
// the panel's text colour so it reads on light and dark panels alike.
QIcon placeholderStatusIcon()
{
    QIcon icon;
    for (const int side : {16, 22, 24, 32, 48}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor ink = QApplication::palette().color(QPalette::WindowText);
        const qreal stroke = std::max(1.5, side / 10.0);
        const QRectF outer = QRectF(0, 0, side, side).adjusted(stroke, stroke, -stroke, -stroke);
        painter.setPen(QPen(ink, stroke));
        painter.drawRoundedRect(outer, side / 8.0, side / 8.0);
        const qreal inset = side * 0.28;
        painter.fillRect(QRectF(0, 0, side, side).adjusted(inset, inset, -inset, -inset), ink);
        icon.addPixmap(pixmap);
    }
    return icon;
}
} // namespace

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
    m_popover = std::make_unique<PopoverWindow>();
    m_autoClose = std::make_unique<PopoverAutoClose>();
    m_trayAvailable = trayAvailableOverride.value_or(QSystemTrayIcon::isSystemTrayAvailable());
    if (m_trayAvailable) {
        m_statusMenu = std::make_unique<QMenu>();
        m_statusItem = std::make_unique<QSystemTrayIcon>();
    }

    installSharePickerAnchorProvider();

    // The popover's size; whether it closes by itself is read at each loss of activation.
    m_popover->resizeForPanel(panelWidth, int(boundedPanelHeight(m_model.settings().popoverHeight())));
    connect(m_popover.get(), &PopoverWindow::deactivated, this, &StatusBarController::popoverDidDeactivate);
    connect(m_popover.get(), &PopoverWindow::didClose, this, &StatusBarController::popoverDidClose);

    if (m_statusItem) {
        m_statusItem->setIcon(placeholderStatusIcon());
        m_statusItem->setToolTip(
            L10n::tf(L10nKey::tooltipTotalFmt, m_model.settings().totalProcessedCount()));
        rebuildStatusContextMenu();
        // Built afresh each time it opens, so the language marks and texts are current.
        connect(
            m_statusMenu.get(), &QMenu::aboutToShow, this, &StatusBarController::rebuildStatusContextMenu);
        m_statusItem->setContextMenu(m_statusMenu.get());
        connect(m_statusItem.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) { handleTrayActivation(int(reason)); });
        m_statusItem->show();
    } else {
        // Nowhere to hang a popover: the window takes its place for this session, and the user
        // is told once why the panel looks different.
        m_model.setStatusText(L10n::t(L10nKey::statusNoTrayWindowMode));
    }

    connectCoreSubscriptions();

    // progress bindings
    ProgressHooks progressHooks;
    if (m_statusItem) {
        progressHooks.setStatusIcon = [this](const QIcon& icon) { m_statusItem->setIcon(icon); };
        progressHooks.setStatusToolTip = [this](const QString& text) { m_statusItem->setToolTip(text); };
    }
    progressHooks.isPopoverShown = [this] { return isPopoverShown(); };
    progressHooks.isDetachedWindowVisible = [this] { return isDetachedWindowVisible(); };
    progressHooks.isDetachedWindowMode = [this] { return isDetachedWindowModeActive(); };
    setProgressHooks(std::move(progressHooks));
    connectProgressBindings();

    // keys
    installShortcutFilter();

    // drop zone
    DropZoneHooks dropZoneHooks;
    dropZoneHooks.trayIconGeometry = [this] { return m_statusItem ? m_statusItem->geometry() : QRect(); };
    dropZoneHooks.isPopoverShown = [this] { return isPopoverShown(); };
    dropZoneHooks.isDetachedWindowMode = [this] { return isDetachedWindowModeActive(); };
    setDropZoneHooks(dropZoneHooks);
    startDropZoneWatcher();

    schedulePopoverPrewarm();
    subscribeToNotifications();
    applyInterfaceAppearanceToContainers();
}

StatusBarController::~StatusBarController()
{
    // The panels let go of what they hold as their windows go (the review card's hold on the auto
    // close, the flags they mirror) and say so by notification and signal. None of that is for a
    // controller on its way out: it stops listening first, then takes the windows down while the
    // rest of it still exists, so the windows' teardown never reaches a part that is already gone.
    QObject::disconnect(&NotificationHub::shared(), nullptr, this, nullptr);
    if (m_detachedWindow)
        m_detachedWindow->disconnect(this);
    m_popover->disconnect(this);
    m_detachedWindow.reset();
    m_popover.reset();
}

bool StatusBarController::isDetachedWindowModeActive() const
{
    return !m_trayAvailable || m_model.settings().detachedWindowMode();
}

void StatusBarController::connectCoreSubscriptions()
{
    AppSettings& settings = m_model.settings();
    connect(&settings, &AppSettings::interfaceAppearanceModeChanged, this,
        &StatusBarController::applyInterfaceAppearanceToContainers, Qt::QueuedConnection);
    // The scheme just read is applied as it is: reading it again from here would announce it again.
    connect(&settings, &AppSettings::observedSystemColorSchemeChanged, this,
        &StatusBarController::applyPanelPaletteToContainers, Qt::QueuedConnection);
    connect(&settings, &AppSettings::detachedWindowModeChanged, this,
        &StatusBarController::applyDetachedWindowModeChange, Qt::QueuedConnection);
    connect(
        &settings, &AppSettings::detachedWindowStayOnTopChanged, this,
        [this](bool stayOnTop) {
            if (m_detachedWindow)
                m_detachedWindow->setStayOnTop(stayOnTop);
        },
        Qt::QueuedConnection);
    connect(&settings, &AppSettings::popoverHeightChanged, this,
        &StatusBarController::applyPopoverSizeFromSettingsIfNeeded, Qt::QueuedConnection);
    // The exported menu of a StatusNotifierItem host is read before it opens: keep it in the
    // current language. Queued: the change may come from an action of the menu being rebuilt.
    if (m_statusMenu) {
        connect(&settings, &AppSettings::preferredLanguageCodeChanged, this,
            &StatusBarController::rebuildStatusContextMenu, Qt::QueuedConnection);
        connect(&L10n::notifier(), &L10nNotifier::languageChanged, this,
            &StatusBarController::rebuildStatusContextMenu, Qt::QueuedConnection);
    }
}

void StatusBarController::subscribeToNotifications()
{
    NotificationHub& hub = NotificationHub::shared();
    const auto on = [this, &hub](const char* name, void (StatusBarController::*handler)()) {
        hub.subscribe(QLatin1String(name), this, [this, handler](const QVariantMap&) { (this->*handler)(); });
    };
    hub.subscribe(QLatin1String(Notifications::menuPreferredHeightDidChange), this,
        [this](const QVariantMap& userInfo) {
            menuPreferredHeightDidChange(userInfo.value(QStringLiteral("height")));
        });
    on(Notifications::colorPanelDidOpen, &StatusBarController::colorPanelDidOpen);
    on(Notifications::requestClosePopover, &StatusBarController::requestClosePopover);
    on(Notifications::requestOpenPopover, &StatusBarController::requestOpenPopover);
    on(Notifications::requestReopenPopover, &StatusBarController::requestReopenPopover);
    on(Notifications::requestRealignPopover, &StatusBarController::requestRealignPopover);
    on(Notifications::suspendPopoverAutoClose, &StatusBarController::suspendPopoverAutoClose);
    on(Notifications::resumePopoverAutoClose, &StatusBarController::resumePopoverAutoClose);
}

void StatusBarController::schedulePopoverPrewarm()
{
    // The whole panel is built before the first click rather than at it, and the file dialog's
    // first, slow construction happens before the user first asks for one.
    Clock::shared().schedule(seconds(1.5), this, [this] { ensurePopoverContentLoaded(); });
    Clock::shared().schedule(seconds(3.5), this, [] {
        QElapsedTimer elapsed;
        elapsed.start();
        {
            QFileDialog dialog;
        }
        qCInfo(shellPanelLog).noquote()
            << QStringLiteral("[Prewarm] QFileDialog(): %1ms").arg(elapsed.elapsed());
    });
}

void StatusBarController::installSharePickerAnchorProvider()
{
    QPointer<StatusBarController> self(this);
    OutputActions& actions = m_model.outputActions();
    actions.setSharePickerAnchorProvider([self]() -> std::optional<OutputActions::SharePickerAnchor> {
        if (!self)
            return std::nullopt;
        QWidget* host = nullptr;
        if (self->isPopoverShown())
            host = self->m_popover.get();
        else if (self->isDetachedWindowVisible())
            host = self->m_detachedWindow.get();
        if (!host) {
            // The tray icon is no widget on this desktop, so there is nothing to hang the menu
            // from: the model hands the copy to the default application instead.
            qCWarning(shellShareLog).noquote()
                << QStringLiteral("[Anker] kein Host-Fenster (popover.isShown=%1, detached=%2)")
                       .arg(self->isPopoverShown())
                       .arg(self->isDetachedWindowVisible());
            return std::nullopt;
        }
        QWidget* content = host;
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

void StatusBarController::handleTrayActivation(int reason)
{
    const auto activation = QSystemTrayIcon::ActivationReason(reason);
    if (activation != QSystemTrayIcon::Trigger && activation != QSystemTrayIcon::Context)
        return; // a double click is two triggers already; the middle button does nothing
    // Where the popover will hang from: the icon where the tray tells its geometry, else the
    // pointer now, which is on the icon.
    PopoverPlacement::Anchor anchor;
    const QRect geometry = m_statusItem ? m_statusItem->geometry() : QRect();
    if (geometry.isValid() && !geometry.isEmpty())
        anchor.trayIconGeometry = geometry;
    anchor.clickPoint = QCursor::pos();
    m_popover->setAnchor(anchor);
    // The context menu is shown by the tray itself.
    if (activation == QSystemTrayIcon::Trigger)
        togglePopover();
}

void StatusBarController::togglePopover()
{
    if (!m_statusItem)
        return;
    const Clock::TimePoint now = Clock::shared().now();
    if (!m_autoClose->acceptToggle(now))
        return;

    if (isDetachedWindowModeActive()) {
        if (FilePanelVisibility::hasVisibleFilePanel())
            closeVisibleFilePanels();
        if (isDetachedWindowVisible())
            closeDetachedWindow();
        else
            openDetachedWindow();
        return;
    }

    if (isPopoverShown()) {
        if (FilePanelVisibility::hasVisibleFilePanel()) {
            closeVisibleFilePanels();
            // The dialog's own close runs first, so the popover does not go down under it.
            Clock::shared().schedule(seconds(0.04), this, [this] {
                if (isPopoverShown())
                    closePopover();
            });
        } else {
            closePopover();
        }
        return;
    }

    // The press on the icon took activation away from the popover, which closed it: this click
    // was meant to close it, not to open it again.
    if (m_autoClose->isClickThatClosedPopover(now))
        return;
    openPopover();
}
