#pragma once
// The application's one filter for key presses and wheel events. Every such event goes first to the
// shell's handler and then to the panels' monitors in the order they were added; the first that
// takes it ends its way, and the rest of the application never sees it. A key press is decided
// before any QShortcut or menu accelerator can fire on it, so the application's keys win over them.
// Main thread.

#include <QObject>

#include <functional>
#include <optional>
#include <vector>

class QKeyEvent;
class QPoint;
class QWheelEvent;
class QWidget;
class QWindow;

class ShortcutEventFilter : public QObject
{
    Q_OBJECT
public:
    // True: the handler took the event. `window` is the top-level widget the event was sent to,
    // none for a window that is no widget's.
    using KeyHandler = std::function<bool(const QKeyEvent& event, QWidget* window)>;
    using WheelHandler = std::function<bool(const QWheelEvent& event, QWidget* window)>;
    // Told of every released mouse button, with the screen point; it never takes the event.
    using MouseUpHandler = std::function<void(const QPoint& screenPoint, QWidget* window)>;
    using MonitorId = quint64;

    // The application-wide keys. They come before every monitor, whenever the monitors were added.
    struct ShellHandlers
    {
        KeyHandler key;
        WheelHandler wheel;
        MouseUpHandler mouseUp;
    };

    // The application's filter, made and installed on the application on first use; none without
    // an application. The shell and the panels meet here without knowing each other.
    static ShortcutEventFilter* application();

    // Install it with QCoreApplication::installEventFilter; application() does that for its own.
    explicit ShortcutEventFilter(QObject* parent = nullptr);

    // Replaces the shell's handlers; they go when `owner` goes.
    void setShellHandlers(QObject* owner, ShellHandlers handlers);
    // A monitor runs after the shell's handlers and after the monitors added before it, and lives
    // until it is removed or `owner` goes away.
    MonitorId addKeyMonitor(QObject* owner, KeyHandler monitor);
    MonitorId addWheelMonitor(QObject* owner, WheelHandler monitor);
    // Nothing for an id that is gone already.
    void removeMonitor(MonitorId id);

    // The top-level widget shown in `window`.
    static QWidget* widgetForWindow(const QWindow* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct KeyMonitor
    {
        MonitorId id = 0;
        KeyHandler handler;
    };
    struct WheelMonitor
    {
        MonitorId id = 0;
        WheelHandler handler;
    };
    // A key press is first offered as a ShortcutOverride and then, unless a shortcut took it,
    // delivered as the KeyPress itself: one decision serves both.
    struct DecidedPress
    {
        int key = 0;
        Qt::KeyboardModifiers modifiers;
        quint32 nativeScanCode = 0;
        quint64 timestamp = 0;
        bool autoRepeat = false;
        bool taken = false;
        bool matches(const QKeyEvent& event) const;
    };

    bool isMonitorPresent(MonitorId id) const;
    bool routeKey(const QKeyEvent& event, QWidget* window);
    bool routeWheel(const QWheelEvent& event, QWidget* window);

    ShellHandlers m_shell;
    QMetaObject::Connection m_shellOwnerGone;
    std::vector<KeyMonitor> m_keyMonitors;
    std::vector<WheelMonitor> m_wheelMonitors;
    MonitorId m_nextMonitorId = 1;
    std::optional<DecidedPress> m_decidedPress;
};
