#pragma once
// Where the shared colour panel opens, in screen coordinates (y down; an origin is the top-left of
// the panel's frame): beside the window that asked for it, or where the user left it, always on a
// screen.

#include <QList>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>

#include <optional>

namespace ColorPanelPlacement {

// `wish` held inside `visible` with `margin` to spare on every side; where the panel cannot fit,
// the right margin and the top margin win, so its title bar stays on the screen.
QPoint keptInside(const QRect& visible, const QSize& panel, const QPointF& wish, double margin);

// Right edges aligned with the host window, the panel's top 20 below the window's, kept 20 inside
// the screen's visible area.
QPoint defaultOrigin(const QRect& visible, const QRect& hostFrame, const QSize& panel);

// The stored origin on the first screen whose visible area holds it, else on the host window's
// screen, else on the main screen, pulled 16 inside; none without any screen.
std::optional<QPoint> restoredOrigin(const QPointF& stored, const QSize& panel, const QList<QRect>& screens,
    const std::optional<QRect>& hostScreen, const std::optional<QRect>& mainScreen);

} // namespace ColorPanelPlacement
