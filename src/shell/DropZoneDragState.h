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
    // The dragged URLs: empty when the source refused to hand them out or had none; none when
    // they are not known (not asked for yet, or sent in pieces that are not read).
    std::optional<QList<QUrl>> urls;
    // The source was asked for its URLs and has not answered yet.
    bool awaitingUrls = false;
};
