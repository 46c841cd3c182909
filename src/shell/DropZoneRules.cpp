#include "DropZoneRules.h"

#include <QFileInfo>

const QSet<QString>& DropZoneRules::supportedExtensions()
{
    static const QSet<QString> extensions {
        "png", "jpg", "jpeg", "tif", "tiff", "bmp", "gif", "heic", "heif", "hif"};
    return extensions;
}

bool DropZoneRules::carriesSupportedFile(const QList<QUrl>& urls)
{
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;
        if (supportedExtensions().contains(QFileInfo(url.toLocalFile()).suffix().toLower()))
            return true;
    }
    return false;
}

bool DropZoneRules::mayCarryImages(const DropZoneDragState& drag)
{
    if (drag.urls)
        return carriesSupportedFile(*drag.urls);
    return drag.offersUriList.value_or(true);
}

DropZoneRules::Action DropZoneRules::decide(const Input& input)
{
    if (input.popoverShown || input.detachedWindowMode)
        return Action::hideNow;
    if (!input.drag.active || !mayCarryImages(input.drag))
        return Action::scheduleHide;
    const int screen
        = DropZoneGeometry::screenIndexAt(input.drag.pointer, input.screens, input.primaryScreen);
    if (screen < 0)
        return Action::none;
    return DropZoneGeometry::isWithinZone(input.drag.pointer, input.screens[screen], input.edge)
        ? Action::show
        : Action::scheduleHide;
}
