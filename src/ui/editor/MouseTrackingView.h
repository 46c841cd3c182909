#pragma once
// The pointer over the editor's zoomable preview: movement, hover, scroll deltas, drags and
// double-clicks, reported to whoever set the callbacks. It draws nothing. Positions are reported with
// the origin at the view's lower-left corner and y growing upward, drag translations in window points
// with y upward, as the preview's pan rules expect; Qt's downward y is turned around here and nowhere
// else. Scroll events over it stop here and never scroll an enclosing area.

#include <QPointF>
#include <QSizeF>
#include <QWidget>

#include <functional>
#include <optional>

class MouseTrackingView : public QWidget
{
    Q_OBJECT
public:
    explicit MouseTrackingView(QWidget* parent = nullptr);

    std::function<void(QPointF)> onMove;
    std::function<void(bool)> onHover;
    // Points for a precise (touchpad) scroll, ten points per line of a wheel.
    std::function<void(QSizeF)> onScroll;
    std::function<void()> onDragStart;
    // Since the press, in window points with y upward.
    std::function<void(QSizeF)> onDragChanged;
    std::function<void()> onDragEnd;
    std::function<void()> onDoubleClick;

    // A position in this view's own coordinates, as the callbacks report it.
    QPointF reportedLocation(const QPointF& qtPosition) const;
    // A wheel event's delta as onScroll reports it.
    static QSizeF scrollDelta(const class QWheelEvent& event);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    std::optional<QPointF> m_dragStartLocationInWindow;
};
