// The two containers of the panel: the popover under the tray icon and the detached window, their
// sizes, places, opening and closing, and when the popover closes by itself.

#include "PanelWindows.h"

#include "AppSettings.h"
#include "BorderWorkflowModel.h"
#include "Clock.h"
#include "DetachedWindow.h"
#include "FilePanelVisibility.h"
#include "LivePreview.h"
#include "MenuContentView.h"
#include "NotificationHub.h"
#include "NotificationNames.h"
#include "PanelColors.h"
#include "PanelPresentation.h"
#include "PopoverAutoClose.h"
#include "PopoverPlacement.h"
#include "PopoverWindow.h"
#include "SmartLooks.h"
#include "StatusBarController.h"
#include "UserDefaults.h"

#include <QApplication>
#include <QColorDialog>
#include <QCursor>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QtGui/qguiapplication_platform.h>

#include <cmath>
#include <cstdlib>
#include <xcb/xcb.h>

namespace {
Q_LOGGING_CATEGORY(shellPanelLog, "tessaline.panel", QtInfoMsg)

// How often the button held at a loss of activation is looked at, until it is released.
constexpr double deactivationReleasePollSeconds = 0.05;

constexpr char lastPopoverScreenKey[] = "QuorvelProLastPopoverScreenDisplayID";

std::optional<QRect> availableGeometry(const QScreen* screen)
{
    if (!screen)
        return std::nullopt;
    return screen->availableGeometry();
}

// The standard controls in the panel (fields, buttons) take the colours of the scheme the panel
// draws itself in, also when it follows the system: the desktop's own palette may be light on a
// desktop that reports a dark preference.
QPalette paletteFor(const AppSettings& settings)
{
    return PanelColors::palette(settings.resolvedColorScheme());
}
} // namespace

PanelWindows::PanelWindows(BorderWorkflowModel& model, PanelPresentation& presentation, bool trayAvailable,
    const QSystemTrayIcon* statusItem, QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_presentation(presentation)
    , m_statusItem(statusItem)
    , m_trayAvailable(trayAvailable)
{
    // The containers exist from the start; the popover's content comes with the prewarm or the
    // first opening.
    m_popover = std::make_unique<PopoverWindow>();
    m_autoClose = std::make_unique<PopoverAutoClose>();

    // The popover's size; whether it closes by itself is read at each loss of activation.
    m_popover->resizeForPanel(panelWidth, int(boundedPanelHeight(m_model.settings().popoverHeight())));
    connect(m_popover.get(), &PopoverWindow::deactivated, this, &PanelWindows::popoverDidDeactivate);
    connect(m_popover.get(), &PopoverWindow::didClose, this, &PanelWindows::popoverDidClose);

    connectSettings();
    schedulePopoverPrewarm();
    subscribeToNotifications();
}

PanelWindows::~PanelWindows()
{
    // The panels let go of what they hold as their windows go (the review card's hold on the auto
    // close, the flags they mirror) and say so by notification and signal. None of that is for
    // windows on their way out: they stop listening first, then go down while the rest of the shell
    // still exists, so their teardown never reaches a part that is already gone.
    QObject::disconnect(&NotificationHub::shared(), nullptr, this, nullptr);
    if (m_detachedWindow)
        m_detachedWindow->disconnect(this);
    m_popover->disconnect(this);
    m_detachedWindow.reset();
    m_popover.reset();
}

bool PanelWindows::isPopoverShown() const
{
    return m_popover && m_popover->isVisible();
}

bool PanelWindows::isDetachedWindowVisible() const
{
    return m_detachedWindow && m_detachedWindow->isVisible();
}

bool PanelWindows::isDetachedWindowModeActive() const
{
    return !m_trayAvailable || m_model.settings().detachedWindowMode();
}

int PanelWindows::autoCloseSuspendCount() const
{
    return m_autoClose->suspendCount();
}

QScreen* PanelWindows::statusItemScreen() const
{
    const PopoverPlacement::Anchor& anchor = m_popover->anchor();
    const QRect geometry = m_statusItem ? m_statusItem->geometry() : QRect();
    if (geometry.isValid() && !geometry.isEmpty()) {
        if (QScreen* screen = QGuiApplication::screenAt(geometry.center()))
            return screen;
    }
    if (anchor.trayIconGeometry) {
        if (QScreen* screen = QGuiApplication::screenAt(anchor.trayIconGeometry->center()))
            return screen;
    }
    if (anchor.clickPoint) {
        if (QScreen* screen = QGuiApplication::screenAt(*anchor.clickPoint))
            return screen;
    }
    return QGuiApplication::primaryScreen();
}

namespace {
// The icon's rectangle as far as it is known: the tray's geometry now, else what was taken at the
// click; none when nothing is known.
std::optional<QRect> knownAnchorRect(
    const QSystemTrayIcon* statusItem, const PopoverPlacement::Anchor& anchor)
{
    const QRect geometry = statusItem ? statusItem->geometry() : QRect();
    if (geometry.isValid() && !geometry.isEmpty())
        return geometry;
    if (anchor.trayIconGeometry)
        return anchor.trayIconGeometry;
    if (anchor.clickPoint)
        return QRect(*anchor.clickPoint, QSize(1, 1));
    return std::nullopt;
}

PopoverPlacement::PanelEdge panelEdgeOn(const QScreen* screen, const std::optional<QRect>& anchorRect)
{
    if (!screen)
        return PopoverPlacement::PanelEdge::top;
    return PopoverPlacement::panelEdge(anchorRect, screen->geometry(), screen->availableGeometry());
}
} // namespace

double PanelWindows::maxPopoverHeightForCurrentStatusItem() const
{
    const QScreen* screen = statusItemScreen();
    const std::optional<QRect> anchor
        = m_statusItem ? knownAnchorRect(m_statusItem, m_popover->anchor()) : std::nullopt;
    return PopoverPlacement::maxHeightForStatusItem(
        anchor, availableGeometry(screen), panelEdgeOn(screen, anchor));
}

double PanelWindows::ninetyPercentVisibleHeight() const
{
    return PopoverPlacement::ninetyPercentVisibleHeight(availableGeometry(statusItemScreen()));
}

double PanelWindows::boundedPanelHeight(double requested) const
{
    return PopoverPlacement::boundedHeight(
        requested, maxPopoverHeightForCurrentStatusItem(), ninetyPercentVisibleHeight());
}

void PanelWindows::connectSettings()
{
    AppSettings& settings = m_model.settings();
    connect(&settings, &AppSettings::interfaceAppearanceModeChanged, this,
        &PanelWindows::applyInterfaceAppearanceToContainers, Qt::QueuedConnection);
    // The scheme just read is applied as it is: reading it again from here would announce it again.
    connect(&settings, &AppSettings::observedSystemColorSchemeChanged, this,
        &PanelWindows::applyPanelPaletteToContainers, Qt::QueuedConnection);
    connect(&settings, &AppSettings::detachedWindowModeChanged, this,
        &PanelWindows::applyDetachedWindowModeChange, Qt::QueuedConnection);
    connect(
        &settings, &AppSettings::detachedWindowStayOnTopChanged, this,
        [this](bool stayOnTop) {
            if (m_detachedWindow)
                m_detachedWindow->setStayOnTop(stayOnTop);
        },
        Qt::QueuedConnection);
    connect(&settings, &AppSettings::popoverHeightChanged, this,
        &PanelWindows::applyPopoverSizeFromSettingsIfNeeded, Qt::QueuedConnection);
}

void PanelWindows::subscribeToNotifications()
{
    NotificationHub& hub = NotificationHub::shared();
    const auto on = [this, &hub](const char* name, void (PanelWindows::*handler)()) {
        hub.subscribe(QLatin1String(name), this, [this, handler](const QVariantMap&) { (this->*handler)(); });
    };
    hub.subscribe(QLatin1String(Notifications::menuPreferredHeightDidChange), this,
        [this](const QVariantMap& userInfo) {
            menuPreferredHeightDidChange(userInfo.value(QStringLiteral("height")));
        });
    on(Notifications::colorPanelDidOpen, &PanelWindows::colorPanelDidOpen);
    on(Notifications::requestClosePopover, &PanelWindows::requestClosePopover);
    on(Notifications::requestOpenPopover, &PanelWindows::requestOpenPopover);
    on(Notifications::requestReopenPopover, &PanelWindows::requestReopenPopover);
    on(Notifications::requestRealignPopover, &PanelWindows::requestRealignPopover);
    on(Notifications::suspendPopoverAutoClose, &PanelWindows::suspendPopoverAutoClose);
    on(Notifications::resumePopoverAutoClose, &PanelWindows::resumePopoverAutoClose);
}

void PanelWindows::schedulePopoverPrewarm()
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

void PanelWindows::togglePopover()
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

MenuContentView* PanelWindows::makePanel(bool isDetachedWindowContent)
{
    auto* panel = new MenuContentView(m_model, m_presentation, isDetachedWindowContent);
    // Without a tray the window is the container whatever the setting says, and its panel is the
    // one that answers.
    panel->setWindowModeSource([this] { return isDetachedWindowModeActive(); });
    return panel;
}

void PanelWindows::ensurePopoverContentLoaded()
{
    if (m_popover->content())
        return;
    m_popover->setContent(makePanel(false));
    applyInterfaceAppearanceToContainers();
}

void PanelWindows::openPopover()
{
    if (isDetachedWindowModeActive()) {
        openDetachedWindow();
        return;
    }
    if (!m_statusItem || isPopoverShown())
        return;
    Q_EMIT panelOpening();
    m_autoClose->reset();
    // A release still awaited belongs to the popover's last showing.
    if (m_deactivationReleasePoll) {
        Clock::shared().cancel(*m_deactivationReleasePoll);
        m_deactivationReleasePoll.reset();
    }
    ensurePopoverContentLoaded();

    if (m_model.livePreview().previewBorderedImage().isNull())
        m_model.livePreview().schedulePreviewRefresh(false);
    if (m_model.smartLooks().extractedColors().isEmpty()
        && !m_model.livePreview().previewSourceURL().isEmpty())
        m_model.smartLooks().extractColorsFromPreview(m_model.livePreview().previewSourceURL());

    m_popover->resizeForPanel(panelWidth, int(boundedPanelHeight(m_model.settings().popoverHeight())));
    alignPopoverToAnchor();
    m_popover->setPalette(paletteFor(m_model.settings()));
    m_popover->show();
    m_popover->raise();
    m_popover->activateWindow();

    // Nothing reads it back yet: the popover always hangs from the icon.
    if (QScreen* screen = m_popover->screen()) {
        const qsizetype index = QGuiApplication::screens().indexOf(screen);
        if (index >= 0)
            UserDefaults::standard().setInteger(QLatin1String(lastPopoverScreenKey), index);
    }
    Clock::shared().schedule(Clock::Duration::zero(), this, [this] {
        if (!isPopoverShown())
            return;
        m_popover->activateWindow();
        if (QWidget* content = m_popover->content())
            content->setFocus(Qt::PopupFocusReason);
    });
    schedulePopoverRealignPasses();
}

void PanelWindows::closePopover()
{
    if (isPopoverShown())
        m_popover->hide();
}

void PanelWindows::alignPopoverToAnchor()
{
    const QScreen* screen = statusItemScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const std::optional<QRect> known = knownAnchorRect(m_statusItem, m_popover->anchor());
    const PopoverPlacement::PanelEdge edge = panelEdgeOn(screen, known);
    const QRect anchorRect = known ? *known : PopoverPlacement::anchorRect({}, available, edge);
    const QRect target = PopoverPlacement::popoverRect(anchorRect, m_popover->size(), available, edge);
    if (target.topLeft() != m_popover->pos())
        m_popover->move(target.topLeft());
}

void PanelWindows::schedulePopoverRealignPasses()
{
    // The window manager may still move a freshly mapped window: place it again once it settled.
    Clock::shared().schedule(Clock::Duration::zero(), this, [this] { requestRealignPopover(); });
    Clock::shared().schedule(seconds(0.05), this, [this] { requestRealignPopover(); });
}

void PanelWindows::requestRealignPopover()
{
    if (isPopoverShown() && m_statusItem)
        alignPopoverToAnchor();
}

void PanelWindows::ensureDetachedWindowLoaded()
{
    if (m_detachedWindow)
        return;
    auto window = std::make_unique<DetachedWindow>();
    const AppSettings& settings = m_model.settings();
    window->setStayOnTop(settings.detachedWindowStayOnTop());
    m_detachedWindowRestoredFrameFromDefaults = window->restoreSavedFrame();
    window->setMinimumSize(panelWidth, int(boundedPanelHeight(settings.popoverHeight())));
    window->setMaximumSize(10000, 10000);
    window->setContent(makePanel(true));
    window->setPalette(paletteFor(settings));
    connect(window.get(), &DetachedWindow::closeRequested, this, &PanelWindows::closeDetachedWindowByUser);
    m_detachedWindow = std::move(window);
}

void PanelWindows::openDetachedWindow()
{
    openDetachedWindowPreferring(nullptr);
}

void PanelWindows::openDetachedWindow(const QRect& preferringFrame)
{
    openDetachedWindowPreferring(&preferringFrame);
}

void PanelWindows::openDetachedWindowPreferring(const QRect* preferringFrame)
{
    ensureDetachedWindowLoaded();
    if (!m_detachedWindow)
        return;
    Q_EMIT panelOpening();
    if (m_model.livePreview().previewBorderedImage().isNull())
        m_model.livePreview().schedulePreviewRefresh(false);

    if (!m_detachedWindow->isVisible() && !m_detachedWindowHasEverBeenShown
        && !m_detachedWindowRestoredFrameFromDefaults) {
        QScreen* screen = nullptr;
        if (preferringFrame) {
            const auto screens = QGuiApplication::screens();
            for (QScreen* candidate : screens) {
                if (candidate->availableGeometry().intersects(*preferringFrame)) {
                    screen = candidate;
                    break;
                }
            }
        }
        if (!screen)
            screen = statusItemScreen();
        const double first = screen ? 0.85 * screen->availableGeometry().height() : 765;
        setDetachedWindowContentSize(panelWidth, int(boundedPanelHeight(first)));
        if (preferringFrame)
            m_detachedWindow->move(preferringFrame->topLeft());
        else
            positionDetachedWindowNearStatusItem();
    }

    m_detachedWindow->show();
    m_detachedWindow->raise();
    m_detachedWindow->activateWindow();
    Clock::shared().schedule(Clock::Duration::zero(), this, [this] {
        if (m_detachedWindow && m_detachedWindow->content())
            m_detachedWindow->content()->setFocus(Qt::ActiveWindowFocusReason);
    });
    // Some window managers refuse the first activation of a window they are still mapping.
    Clock::shared().schedule(seconds(0.05), this, [this] {
        if (isDetachedWindowModeActive() && isDetachedWindowVisible())
            m_detachedWindow->activateWindow();
    });
    m_detachedWindowHasEverBeenShown = true;
}

void PanelWindows::setDetachedWindowContentSize(int width, int height)
{
    if (!m_detachedWindow)
        return;
    const QRect current = m_detachedWindow->geometry();
    if (current.size() == QSize(width, height))
        return;
    // The top edge stays where it is; the window then moves back inside the free area.
    QRect target(current.topLeft(), QSize(width, height));
    const QScreen* screen = m_detachedWindow->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        target = DetachedWindow::keptInside(target, screen->availableGeometry());
    m_detachedWindow->setGeometry(target);
}

void PanelWindows::positionDetachedWindowNearStatusItem()
{
    if (!m_detachedWindow)
        return;
    const QScreen* screen = statusItemScreen();
    const QSize size = m_detachedWindow->size();
    if (!m_statusItem) {
        const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1440, 900);
        QRect frame(QPoint(), size);
        frame.moveCenter(available.center());
        m_detachedWindow->move(frame.topLeft());
        return;
    }
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1440, 900);
    const std::optional<QRect> anchor = knownAnchorRect(m_statusItem, m_popover->anchor());
    const bool panelAtBottom = panelEdgeOn(screen, anchor) == PopoverPlacement::PanelEdge::bottom;
    m_detachedWindow->move(DetachedWindow::originNearStatusItem(size, available, panelAtBottom));
}

void PanelWindows::closeDetachedWindow()
{
    if (!m_detachedWindow)
        return;
    m_detachedWindow->hide();
    orderColorPanelOut();
    Q_EMIT panelHidden();
}

void PanelWindows::closeDetachedWindowByUser()
{
    // Hidden without a tray icon to bring it back, the window would leave the process running
    // unseen.
    if (!m_trayAvailable && isDetachedWindowVisible()) {
        Q_EMIT lastWindowCloseRequested();
        return;
    }
    closeDetachedWindow();
}

void PanelWindows::applyDetachedWindowModeChange(bool enabled)
{
    // Without a tray the window is the only container, whatever the setting says.
    if (!m_trayAvailable)
        return;
    if (!enabled) {
        if (isDetachedWindowVisible())
            closeDetachedWindow();
        openPopover();
        schedulePopoverRealignPasses();
        return;
    }
    if (!isPopoverShown()) {
        openDetachedWindow();
        return;
    }
    const QRect popoverFrame = m_popover->frameGeometry();
    closePopover();
    openDetachedWindow(popoverFrame);
}

void PanelWindows::requestOpenPopover()
{
    if (isDetachedWindowModeActive())
        openDetachedWindow();
    else
        openPopover();
}

void PanelWindows::requestClosePopover()
{
    closePopover();
    // Without a tray icon to bring it back the window is all there is: printing, sharing or a
    // preview window only step in front of it.
    if (m_trayAvailable && isDetachedWindowVisible())
        closeDetachedWindow();
}

void PanelWindows::requestReopenPopover()
{
    if (isDetachedWindowModeActive()) {
        openDetachedWindow();
        return;
    }
    closePopover();
    Clock::shared().schedule(Clock::Duration::zero(), this, [this] {
        openPopover();
        NotificationHub::shared().post(QLatin1String(Notifications::requestRealignPopover));
    });
}

void PanelWindows::menuPreferredHeightDidChange(const QVariant& height)
{
    switch (height.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        break;
    default:
        return; // only a number is a height
    }
    // The panel's height requests never resize the detached window: the user sizes it.
    if (isDetachedWindowModeActive())
        return;
    const double bounded = boundedPanelHeight(height.toDouble());
    if (std::abs(m_popover->panelHeight() - bounded) > 8) {
        m_popover->resizeForPanel(panelWidth, int(bounded));
        // While a dialog sits on the popover, moving the popover would pull the dialog along.
        if (isPopoverShown() && m_statusItem && m_autoClose->suspendCount() == 0)
            alignPopoverToAnchor();
    }
    if (std::abs(m_model.settings().popoverHeight() - bounded) > 16)
        m_model.settings().setPopoverHeight(bounded);
}

void PanelWindows::applyPopoverSizeFromSettingsIfNeeded()
{
    if (isDetachedWindowModeActive())
        return;
    const int bounded = int(boundedPanelHeight(m_model.settings().popoverHeight()));
    if (m_popover->panelHeight() != bounded)
        m_popover->resizeForPanel(panelWidth, bounded);
    if (isPopoverShown() && m_statusItem && m_autoClose->suspendCount() == 0)
        alignPopoverToAnchor();
}

void PanelWindows::applyInterfaceAppearanceToContainers()
{
    // The system's scheme first, so a panel that follows it gets the scheme it has now.
    m_model.settings().refreshObservedSystemColorScheme();
    applyPanelPaletteToContainers();
}

void PanelWindows::applyPanelPaletteToContainers()
{
    const QPalette palette = paletteFor(m_model.settings());
    m_popover->setPalette(palette);
    if (m_detachedWindow)
        m_detachedWindow->setPalette(palette);
}

void PanelWindows::performStartupNudgeIfNeeded(bool isAutoLaunchAtLogin)
{
    // Started at login the panel stays out of the way; started by the user it shows itself.
    if (isAutoLaunchAtLogin)
        return;
    Clock::shared().schedule(seconds(0.34), this, [this] { requestOpenPopover(); });
}

bool PanelWindows::popoverClosesByItself() const
{
    return m_autoClose->behavior(m_model.settings().autoCloseEnabled())
        == PopoverAutoClose::Behavior::semitransient;
}

void PanelWindows::suspendPopoverAutoClose()
{
    m_autoClose->suspend();
}

void PanelWindows::colorPanelDidOpen()
{
    // No matching resume: the colour dialog stays open at will, and the popover with it until it
    // is next opened.
    m_autoClose->suspend();
}

void PanelWindows::resumePopoverAutoClose()
{
    m_autoClose->resume(Clock::shared().now());
    // The dialog took activation with it; give it back, or the next click elsewhere would not
    // reach the popover as a loss of activation and it would stay open.
    if (m_autoClose->suspendCount() == 0 && isPopoverShown() && !QApplication::activeWindow())
        m_popover->activateWindow();
}

bool PanelWindows::activationWentToOwnDialog() const
{
    // Activation that went to an open or save dialog, the colour dialog or an alert stays with us.
    return qobject_cast<QDialog*>(QApplication::activeWindow()) != nullptr
        || FilePanelVisibility::hasVisibleFilePanel();
}

void PanelWindows::popoverDidDeactivate()
{
    if (!isPopoverShown())
        return;
    const bool autoCloseEnabled = m_model.settings().autoCloseEnabled();
    const bool activatedOwnDialog = activationWentToOwnDialog();
    const Clock::TimePoint now = Clock::shared().now();
    if (!m_autoClose->closesOnDeactivation(now, autoCloseEnabled, activatedOwnDialog)) {
        // With auto close off, leaving the application still puts the colour dialog away.
        if (!autoCloseEnabled && m_autoClose->suspendCount() == 0 && !activatedOwnDialog
            && now >= m_autoClose->suppressOutsideCloseUntil())
            orderColorPanelOut();
        return;
    }
    // The press that took activation may be the start of a drag of files toward the popover:
    // whether it was a click elsewhere shows only at the release.
    if (isPointerButtonHeld()) {
        if (!m_deactivationReleasePoll)
            m_deactivationReleasePoll = Clock::shared().schedule(
                seconds(deactivationReleasePollSeconds), this, [this] { pollDeactivationRelease(); });
        return;
    }
    orderColorPanelOut();
    m_autoClose->noteClosedOnDeactivation(now);
    closePopover();
}

void PanelWindows::pollDeactivationRelease()
{
    m_deactivationReleasePoll.reset();
    // Closed meanwhile (the tray icon's press, a request): nothing left to decide.
    if (!isPopoverShown())
        return;
    if (isPointerButtonHeld()) {
        m_deactivationReleasePoll = Clock::shared().schedule(
            seconds(deactivationReleasePollSeconds), this, [this] { pollDeactivationRelease(); });
        return;
    }
    const bool activatedOwnDialog = activationWentToOwnDialog();
    const bool releasedOverPopover = m_popover->frameGeometry().contains(pointerPosition());
    const Clock::TimePoint now = Clock::shared().now();
    if (!m_autoClose->closesOnRelease(
            now, m_model.settings().autoCloseEnabled(), activatedOwnDialog, releasedOverPopover)) {
        // Files were dropped on it: it takes activation back, so that the next click elsewhere
        // closes it again.
        if (releasedOverPopover && !activatedOwnDialog && !QApplication::activeWindow())
            m_popover->activateWindow();
        return;
    }
    orderColorPanelOut();
    m_autoClose->noteClosedOnDeactivation(now);
    closePopover();
}

void PanelWindows::setPointerHooks(PointerHooks hooks)
{
    m_pointerHooks = std::move(hooks);
}

bool PanelWindows::isPointerButtonHeld() const
{
    if (m_pointerHooks.isButtonHeld)
        return m_pointerHooks.isButtonHeld();
    // Qt knows the buttons only while the pointer is over our own windows; another application's
    // drag holds the pointer in its own grab, which the X server still tells about.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (xcb_connection_t* connection = x11 ? x11->connection() : nullptr) {
            const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
            xcb_query_pointer_reply_t* pointer
                = xcb_query_pointer_reply(connection, xcb_query_pointer(connection, root), nullptr);
            const bool held
                = pointer && (pointer->mask & (XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3));
            std::free(pointer);
            return held;
        }
    }
    return QGuiApplication::mouseButtons() != Qt::NoButton;
}

QPoint PanelWindows::pointerPosition() const
{
    return m_pointerHooks.position ? m_pointerHooks.position() : QCursor::pos();
}

void PanelWindows::popoverDidClose()
{
    orderColorPanelOut();
    Q_EMIT panelHidden();
}

void PanelWindows::closeVisibleFilePanels()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (auto* dialog = qobject_cast<QFileDialog*>(window); dialog && dialog->isVisible())
            dialog->reject();
    }
}

void PanelWindows::orderColorPanelOut()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (qobject_cast<QColorDialog*>(window) && window->isVisible())
            window->hide();
    }
}
