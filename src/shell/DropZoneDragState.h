#pragma once
// What the desktop tells us about a drag that another application runs: whether one is going on,
// where the pointer is, and as much of its content as could be read while it lasts.

#include <QList>
#include <QPoint>
#include <QUrl>

#include <optional>

struct DropZoneDragState
{
    // A drag began since the left button went down, and the button is still down.
    bool active = false;
    // Global position in device-independent pixels.
    QPoint pointer;
    // Whether the drag offers "text/uri-list"; none when its type list could not be read.
    std::optional<bool> offersUriList;
    // The dragged URLs; none when the drag source did not hand them out before the drop.
    std::optional<QList<QUrl>> urls;
};
