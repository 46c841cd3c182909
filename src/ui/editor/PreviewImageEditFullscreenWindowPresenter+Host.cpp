// Hiding the window that hosts the panel while the large window shows, and giving it back.

#include "NotificationHub.h"
#include "NotificationNames.h"
#include "PreviewImageEditFullscreenWindow.h"
#include "PreviewImageEditFullscreenWindowPresenter.h"

#include <QApplication>
#include <QWindow>

namespace {

// A shown top-level widget hides when its flags change through the widget, and the window manager
// treats it as a new window when it comes back. The native window takes the same change in place;
// the widget is told the flags without passing them on again.
void setLiveWindowFlag(QWidget* window, Qt::WindowType flag, bool on)
{
    if (window->windowFlags().testFlag(flag) == on)
        return;
    const Qt::WindowFlags flags = window->windowFlags().setFlag(flag, on);
    if (QWindow* handle = window->windowHandle()) {
        window->overrideWindowFlags(flags);
        handle->setFlags(flags);
    } else {
        window->setWindowFlags(flags); // never shown: nothing to hide
    }
}

void setOpacity(QWidget* window, double opacity)
{
    if (window->windowOpacity() != opacity)
        window->setWindowOpacity(opacity);
}

} // namespace

bool PreviewImageEditFullscreenWindowPresenter::isPopoverHostWindow(const QWidget* window)
{
    return window
        && QLatin1String(window->metaObject()->className())
               .contains(QLatin1String("Popover"), Qt::CaseInsensitive);
}

QWidget* PreviewImageEditFullscreenWindowPresenter::resolvedHostWindow() const
{
    if (m_hostWindow && m_hostWindow->isVisible())
        return m_hostWindow;
    if (QWidget* active = QApplication::activeWindow(); active && active->isVisible())
        return active;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (window->isWindow() && window->isVisible())
            return window;
    }
    return nullptr;
}

void PreviewImageEditFullscreenWindowPresenter::updateHostWindowPresentation()
{
    QWidget* host = m_hostWindow;
    if (!host || host == m_window)
        return;
    if (!m_presented || !m_windowVisible) {
        restoreHostWindowPresentation();
        return;
    }
    const bool popover = isPopoverHostWindow(host);
    if (!m_savedHost.opacity)
        m_savedHost.opacity = host->windowOpacity();
    if (!m_savedHost.transparentForInput)
        m_savedHost.transparentForInput = host->windowFlags().testFlag(Qt::WindowTransparentForInput);
    if (!m_savedHost.visible)
        m_savedHost.visible = host->isVisible();
    if (!m_savedHost.floating) {
        // A host kept on top would stay above the large window. That holds for the popover too:
        // without a compositing manager its opacity changes nothing on screen, so it steps down
        // and goes below the large window instead of covering its controls.
        // Once per presentation, as this runs again on every change of the large window's state.
        m_savedHost.floating = host->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        if (*m_savedHost.floating)
            setLiveWindowFlag(host, Qt::WindowStaysOnTopHint, false);
        if (popover)
            host->lower();
    }
    setOpacity(host, 0);
    setLiveWindowFlag(host, Qt::WindowTransparentForInput, true);
    if (popover)
        host->update();
    else
        host->hide();
}

void PreviewImageEditFullscreenWindowPresenter::restoreHostWindowPresentation()
{
    // What was saved of a host that is gone must not be given to the next one.
    const SavedHostPresentation saved = std::exchange(m_savedHost, {});
    if (m_hostWindow)
        restoreHost(m_hostWindow, saved);
}

void PreviewImageEditFullscreenWindowPresenter::restoreHostLater()
{
    QPointer<QWidget> host = m_hostWindow;
    const SavedHostPresentation saved = std::exchange(m_savedHost, {});
    QMetaObject::invokeMethod(
        qApp,
        [host, saved] {
            if (host)
                restoreHost(host, saved);
        },
        Qt::QueuedConnection);
}

void PreviewImageEditFullscreenWindowPresenter::restoreHost(QWidget* host, const SavedHostPresentation& saved)
{
    if (saved.opacity)
        setOpacity(host, *saved.opacity);
    if (saved.transparentForInput)
        setLiveWindowFlag(host, Qt::WindowTransparentForInput, *saved.transparentForInput);
    // Given back also to a host that stays hidden, so it is on top again the next time it shows.
    if (saved.floating && *saved.floating)
        setLiveWindowFlag(host, Qt::WindowStaysOnTopHint, true);
    if (!saved.visible.value_or(false))
        return;
    if (isPopoverHostWindow(host)) {
        // The tray controller opens the popover again, in its own place and state.
        host->hide();
        QMetaObject::invokeMethod(
            qApp, [] { NotificationHub::shared().post(QLatin1String(Notifications::requestReopenPopover)); },
            Qt::QueuedConnection);
        return;
    }
    if (QWidget* focused = host->focusWidget())
        focused->clearFocus();
    host->show();
    host->raise();
    host->activateWindow();
    host->update();
}
