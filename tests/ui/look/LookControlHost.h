#pragma once
// A stand-in for the panel around a compact dropdown control: a window with the control at the
// bottom of its area, the panel state, the hooks it is given (counting how often text editing was
// ended) and the panel's own rule for clicks: one that no control takes closes an open dropdown.

#include "LookPanelHooks.h"
#include "PanelState.h"

#include <QPoint>
#include <QWidget>

#include <memory>

class LookControlHost
{
public:
    LookControlHost(bool detached);

    QWidget& window() { return *m_window; }
    PanelState& panel() { return m_panel; }
    LookPanelHooks hooks();
    // Lays `control` in the window's bottom row and shows the window.
    void show(QWidget* control);
    // A click where `widget` is on screen, at `at` in its coordinates or its centre, delivered as
    // the pointer's is: to whatever is on top at that spot.
    void click(QWidget* widget);
    void click(QWidget* widget, QPoint at);
    int textFocusClears = 0;

private:
    PanelState m_panel;
    std::unique_ptr<QWidget> m_window;
    bool m_detached;
};
