#pragma once
// A transparent area that acts on a click and reports the pointer entering and leaving, laid over a
// drawn label or glyph. The press is taken so that nothing under the area acts on it; the action
// runs only when the button is released inside.

#include <QWidget>

class NativeClickArea : public QWidget
{
    Q_OBJECT
public:
    explicit NativeClickArea(QWidget* parent = nullptr);

Q_SIGNALS:
    void actionTriggered();
    void hoverChanged(bool hovering);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};
