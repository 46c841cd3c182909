#include "PopoverWindow.h"

#include "PanelContent.h"
#include "PanelWindowMarks.h"

#include <QEvent>
#include <QGuiApplication>
#include <QVBoxLayout>
#include <QWindow>

#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace {

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// A popover is part of the tray icon, not a window of its own: it must not show up as a task.
// Qt has no flag for this, so the window manager is asked directly (EWMH _NET_WM_STATE).
void keepOutOfTaskbar(QWidget* window)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection || !window->windowHandle())
        return;
    const xcb_atom_t state = internAtom(connection, "_NET_WM_STATE");
    const xcb_atom_t skipTaskbar = internAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    const xcb_atom_t skipPager = internAtom(connection, "_NET_WM_STATE_SKIP_PAGER");
    if (state == XCB_ATOM_NONE || skipTaskbar == XCB_ATOM_NONE)
        return;
    const auto id = xcb_window_t(window->windowHandle()->winId());
    // Not mapped yet (the usual case here): the window manager reads the property when it maps the
    // window, and Qt keeps the states it finds there when it adds its own.
    const xcb_atom_t states[2] = {skipTaskbar, skipPager};
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, id, state, XCB_ATOM_ATOM, 32, 2, states);
    // Already mapped: only a request to the window manager changes it.
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = state;
    message.data.data32[0] = 1; // add
    message.data.data32[1] = skipTaskbar;
    message.data.data32[2] = skipPager;
    message.data.data32[3] = 1; // from a normal application
    xcb_send_event(connection, 0, screen->root,
        XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
        reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
}

} // namespace

PopoverWindow::PopoverWindow(QWidget* parent)
    : QFrame(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    // The model's open panels and alerts attach to the first visible window marked like this.
    setProperty(PanelWindowMarks::panelWindowProperty, true);
    setObjectName(QStringLiteral("tessalinePopover"));
    // Without a frame from the window manager the edge must be drawn, or the panel melts into
    // whatever lies behind it.
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Plain);
    setLineWidth(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
}

int PopoverWindow::edgeWidth() const
{
    return frameWidth() + layout()->contentsMargins().top();
}

void PopoverWindow::resizeForPanel(int panelWidth, int panelHeight)
{
    resize(panelWidth + 2 * edgeWidth(), panelHeight + 2 * edgeWidth());
}

void PopoverWindow::setContent(QWidget* content)
{
    replacePanelContent(this, m_content, content);
}

bool PopoverWindow::event(QEvent* event)
{
    const bool handled = QFrame::event(event);
    if (event->type() == QEvent::WindowDeactivate && isVisible())
        Q_EMIT deactivated();
    return handled;
}

void PopoverWindow::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    keepOutOfTaskbar(this);
}

void PopoverWindow::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    Q_EMIT didClose();
}
