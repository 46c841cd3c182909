#pragma once
// The hit area of the before/after split handle: hover, and horizontal drags measured from the press
// in window points. Every press starts a drag, so a double-click on the handle is two drags without
// movement and never reaches the preview under it. It draws nothing.

#include <QPointF>
#include <QWidget>

#include <functional>
#include <optional>

class CompareHandleInteractionView : public QWidget
{
    Q_OBJECT
public:
    explicit CompareHandleInteractionView(QWidget* parent = nullptr);

    std::function<void(bool)> onHover;
    std::function<void()> onDragStart;
    std::function<void(double)> onDragChanged;
    std::function<void()> onDragEnd;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void press(const QPointF& locationInWindow);

    std::optional<QPointF> m_dragStartLocationInWindow;
};
