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

    // Install it with QCoreApplication::installEventFilter.
    ShortcutEventFilter(
        KeyHandler shellKeyHandler, WheelHandler shellWheelHandler, QObject* parent = nullptr);

    // A monitor lives until it is removed or `context` goes away.
    quint64 addKeyMonitor(QObject* context, KeyHandler monitor);
    quint64 addWheelMonitor(QObject* context, WheelHandler monitor);
    void removeMonitor(quint64 id);
    void setMouseUpHandler(MouseUpHandler handler) { m_mouseUpHandler = std::move(handler); }

    // The top-level widget shown in `window`.
    static QWidget* widgetForWindow(const QWindow* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MouseUpHandler m_mouseUpHandler;
    struct KeyMonitor
    {
        quint64 id = 0;
        KeyHandler handler;
    };
    struct WheelMonitor
    {
        quint64 id = 0;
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

    bool isMonitorPresent(quint64 id) const;
    bool routeKey(const QKeyEvent& event, QWidget* window);
    bool routeWheel(const QWheelEvent& event, QWidget* window);

    KeyHandler m_shellKeyHandler;
    WheelHandler m_shellWheelHandler;
    std::vector<KeyMonitor> m_keyMonitors;
    std::vector<WheelMonitor> m_wheelMonitors;
    quint64 m_nextMonitorId = 1;
    std::optional<DecidedPress> m_decidedPress;
};
