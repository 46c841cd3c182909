#pragma once
// What the drop-zone panel needs to know from the tray icon and the panel windows, which the tray
// controller installs.

#include <QRect>

#include <functional>

struct DropZoneHooks
{
    // The tray icon's global geometry; empty when the tray tells none.
    std::function<QRect()> trayIconGeometry;
    std::function<bool()> isPopoverShown;
    // Unset: the detachedWindowMode setting.
    std::function<bool()> isDetachedWindowMode;
};
