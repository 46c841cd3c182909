/*
 * Maps one snapshot of a drag to an action for the panel, going from the strongest reason to the
 * weakest: other windows, then the drag's content, then the pointer's place.
 */
#include "DropZoneRules.h"

#include "ImageInputResolver.h"

#include <QFileInfo>

const QSet<QString>& DropZoneRules::supportedExtensions()
{
    // The images a drop can bring are the ones the input resolver takes.
    return ImageInputResolver::supportedExtensions();
}

bool DropZoneRules::carriesSupportedFile(const QList<QUrl>& urls)
{
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;
        // Only the part after the last dot counts, in lower case: "a.b.PNG" is looked up as "png".
        if (supportedExtensions().contains(QFileInfo(url.toLocalFile()).suffix().toLower()))
            return true;
    }
    return false;
}

bool DropZoneRules::mayCarryImages(const DropZoneDragState& drag)
{
    if (drag.urls)
        return carriesSupportedFile(*drag.urls);
    // Checked after the URLs, so a list already known decides even while this flag is set.
    if (drag.awaitingUrls)
        return false;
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
    // Also keeps -1 from being used as an index below.
    if (screen < 0)
        return Action::none;
    return DropZoneGeometry::isWithinZone(input.drag.pointer, input.screens[screen], input.edge)
        ? Action::show
        : Action::scheduleHide;
}
