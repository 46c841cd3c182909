#pragma once
// The background of the detached window's header: while dragging is enabled a press on the
// header's empty area moves the window; while it is off, clicks pass through to what lies below.

#include <QPoint>
#include <QWidget>

class WindowDragHandleView : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool dragEnabled READ isDragEnabled WRITE setDragEnabled)

public:
    explicit WindowDragHandleView(QWidget* parent = nullptr);

    // QWidget's own "enabled" greys out and blocks the children, so the drag switch has its own name.
    bool isDragEnabled() const { return m_dragEnabled; }
    void setDragEnabled(bool enabled);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_dragEnabled = false;
    // Where a drag by hand started, when the window system cannot move the window itself.
    bool m_movingByHand = false;
    QPoint m_pressOffset;
};
