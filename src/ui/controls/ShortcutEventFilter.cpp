/*
 * Filters the application's key, wheel and mouse release events where they enter a window. Keys
 * and wheel turns go to the shell's handler and then to the monitors until one takes them; mouse
 * releases are only reported. A key press can arrive twice, as ShortcutOverride and as KeyPress,
 * so eventFilter runs the handlers for the first and keeps the answer in m_decidedPress for the
 * second. Handlers are dropped through the destroyed signal of their owner.
 */
#include "ShortcutEventFilter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>

ShortcutEventFilter* ShortcutEventFilter::application()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return nullptr;
    // A child of the application: it goes with it, and a later application gets a new one.
    static QPointer<ShortcutEventFilter> installed;
    // The QPointer turns null when the application deletes the filter as its child.
    if (!installed || installed->parent() != app) {
        installed = new ShortcutEventFilter(app);
        app->installEventFilter(installed);
    }
    return installed;
}

ShortcutEventFilter::ShortcutEventFilter(QObject* parent)
    : QObject(parent)
{
}

void ShortcutEventFilter::setShellHandlers(QObject* owner, ShellHandlers handlers)
{
    // Without this, the end of an earlier owner would wipe the handlers a later one has set. A
    // null owner clears them.
    disconnect(m_shellOwnerGone);
    m_shell = owner ? std::move(handlers) : ShellHandlers {};
    if (owner)
        m_shellOwnerGone = connect(owner, &QObject::destroyed, this, [this] { m_shell = {}; });
}

ShortcutEventFilter::MonitorId ShortcutEventFilter::addKeyMonitor(QObject* owner, KeyHandler monitor)
{
    // Key and wheel monitors share one counter, so an id is found in one list at most and
    // removeMonitor can search both. Without an owner the monitor stays until it is removed by id.
    const MonitorId id = m_nextMonitorId++;
    m_keyMonitors.push_back({id, std::move(monitor)});
    if (owner)
        connect(owner, &QObject::destroyed, this, [this, id] { removeMonitor(id); });
    return id;
}

ShortcutEventFilter::MonitorId ShortcutEventFilter::addWheelMonitor(QObject* owner, WheelHandler monitor)
{
    const MonitorId id = m_nextMonitorId++;
    m_wheelMonitors.push_back({id, std::move(monitor)});
    if (owner)
        connect(owner, &QObject::destroyed, this, [this, id] { removeMonitor(id); });
    return id;
}

void ShortcutEventFilter::removeMonitor(MonitorId id)
{
    std::erase_if(m_keyMonitors, [id](const KeyMonitor& monitor) { return monitor.id == id; });
    std::erase_if(m_wheelMonitors, [id](const WheelMonitor& monitor) { return monitor.id == id; });
}

bool ShortcutEventFilter::isMonitorPresent(MonitorId id) const
{
    return std::any_of(
               m_keyMonitors.begin(), m_keyMonitors.end(), [id](const KeyMonitor& m) { return m.id == id; })
        || std::any_of(m_wheelMonitors.begin(), m_wheelMonitors.end(),
            [id](const WheelMonitor& m) { return m.id == id; });
}

QWidget* ShortcutEventFilter::widgetForWindow(const QWindow* window)
{
    // A widget without a native window has a null windowHandle, so a null window would match it in
    // the loop.
    if (!window)
        return nullptr;
    const QWidgetList widgets = QApplication::topLevelWidgets();
    for (QWidget* widget : widgets) {
        if (widget->windowHandle() == window)
            return widget;
    }
    return nullptr;
}

bool ShortcutEventFilter::DecidedPress::matches(const QKeyEvent& event) const
{
    // The timestamp tells two presses of the same key apart: a second Space with the same
    // modifiers but a later time does not match and is decided anew.
    return event.key() == key && event.modifiers() == modifiers && event.nativeScanCode() == nativeScanCode
        && event.timestamp() == timestamp && event.isAutoRepeat() == autoRepeat;
}

bool ShortcutEventFilter::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // isWindowType makes the cast to QWindow valid. The release goes on to its receiver whatever
    // the handler does.
    if (type == QEvent::MouseButtonRelease && watched->isWindowType() && m_shell.mouseUp) {
        m_shell.mouseUp(static_cast<QMouseEvent*>(event)->globalPosition().toPoint(),
            widgetForWindow(static_cast<QWindow*>(watched)));
        return false;
    }
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress && type != QEvent::Wheel)
        return false;
    // An event reaches its window first and is then handed on to the widget inside, and from a
    // widget that ignores it to its parent, passing this filter each time: it is decided once,
    // where it enters.
    if (!watched->isWindowType())
        return false;
    QWidget* window = widgetForWindow(static_cast<QWindow*>(watched));

    if (type == QEvent::Wheel)
        return routeWheel(*static_cast<QWheelEvent*>(event), window);

    auto* key = static_cast<QKeyEvent*>(event);
    // The KeyPress takes over the answer given to its ShortcutOverride; routing it again would run
    // a handler twice for one press. The answer is cleared once used, so it serves a single
    // KeyPress.
    if (type == QEvent::KeyPress && m_decidedPress && m_decidedPress->matches(*key)) {
        const bool taken = m_decidedPress->taken;
        m_decidedPress.reset();
        return taken;
    }
    // An answer whose KeyPress never came is dropped here. A KeyPress without a matching override
    // is routed on its own, and its answer is not kept.
    m_decidedPress.reset();
    const bool taken = routeKey(*key, window);
    if (type == QEvent::ShortcutOverride) {
        m_decidedPress = DecidedPress {key->key(), key->modifiers(), key->nativeScanCode(), key->timestamp(),
            key->isAutoRepeat(), taken};
        // An accepted override keeps every shortcut off the key; the KeyPress that follows is
        // then dropped above.
        if (taken)
            key->accept();
    }
    return taken;
}

bool ShortcutEventFilter::routeKey(const QKeyEvent& event, QWidget* window)
{
    if (m_shell.key && m_shell.key(event, window))
        return true;
    // A copy: a monitor may remove itself or add another while it runs.
    const std::vector<KeyMonitor> monitors = m_keyMonitors;
    for (const KeyMonitor& monitor : monitors) {
        // The copy may still hold a monitor that an earlier one has just removed, whose owner may
        // be gone. If A removes B and returns false, B is skipped; a monitor that A adds waits for
        // the next event.
        if (isMonitorPresent(monitor.id) && monitor.handler(event, window))
            return true;
    }
    return false;
}

bool ShortcutEventFilter::routeWheel(const QWheelEvent& event, QWidget* window)
{
    if (m_shell.wheel && m_shell.wheel(event, window))
        return true;
    // Copied and checked for presence as in routeKey, since a wheel monitor may change the list
    // too.
    const std::vector<WheelMonitor> monitors = m_wheelMonitors;
    for (const WheelMonitor& monitor : monitors) {
        if (isMonitorPresent(monitor.id) && monitor.handler(event, window))
            return true;
    }
    return false;
}
