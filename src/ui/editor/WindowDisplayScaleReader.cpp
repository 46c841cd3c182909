/*
 * Turns show, reparent and screen events into calls of onChange with the current pixel ratio. On a
 * show or a reparent, event() first moves the connections to the window the widget now sits in and
 * to that window's screen, then publishes. A window that changes screens goes through the
 * connection made in observeWindow, which moves the screen connection before it publishes.
 */
#include "WindowDisplayScaleReader.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

WindowDisplayScaleReader::WindowDisplayScaleReader(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(0, 0);
}

double WindowDisplayScaleReader::currentScale() const
{
    const QWidget* top = window();
    // The native handle is null until the top-level widget has been created, hence the fallbacks
    // below.
    if (const QWindow* handle = top ? top->windowHandle() : nullptr; handle && handle->screen())
        return handle->screen()->devicePixelRatio();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return screen->devicePixelRatio();
    return 2.0;
}

void WindowDisplayScaleReader::publishScaleIfNeeded()
{
    if (onChange)
        onChange(currentScale());
}

bool WindowDisplayScaleReader::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::ParentChange:
        observeWindow();
        publishScaleIfNeeded();
        break;
    case QEvent::ScreenChangeInternal:
        publishScaleIfNeeded();
        break;
    default:
        break;
    }
    return handled;
}

void WindowDisplayScaleReader::observeWindow()
{
    QWindow* handle = window() ? window()->windowHandle() : nullptr;
    if (handle == m_observedWindow)
        return;
    // Without this, a window the widget has left would go on triggering reports.
    if (m_observedWindow)
        disconnect(m_observedWindow, nullptr, this, nullptr);
    m_observedWindow = handle;
    if (!handle)
        return;
    connect(handle, &QWindow::screenChanged, this, [this](QScreen* screen) {
        observeScreen(screen);
        publishScaleIfNeeded();
    });
    observeScreen(handle->screen());
}

void WindowDisplayScaleReader::observeScreen(QScreen* screen)
{
    if (screen == m_observedScreen)
        return;
    if (m_observedScreen)
        disconnect(m_observedScreen, nullptr, this, nullptr);
    m_observedScreen = screen;
    // A screen's ratio changes with the desktop's scaling setting, reported as a new density.
    if (screen)
        connect(screen, &QScreen::logicalDotsPerInchChanged, this, [this] { publishScaleIfNeeded(); });
}
