#pragma once
// Decides, for each look at a running drag, whether the drop-zone panel should come up, stay, go
// after a short delay or go at once. Pure, so every case can be tabled without a desktop.

#include "DropZoneDragState.h"
#include "DropZoneGeometry.h"

#include <QList>
#include <QRect>
#include <QSet>
#include <QString>
#include <QUrl>

class DropZoneRules
{
public:
    enum class Action {
        none, // no screen to judge by: leave everything as it is
        hideNow,
        scheduleHide,
        show,
    };

    struct Input
    {
        bool popoverShown = false;
        bool detachedWindowMode = false;
        DropZoneDragState drag;
        QList<QRect> screens;
        int primaryScreen = 0;
        DropZoneGeometry::Edge edge = DropZoneGeometry::Edge::top;
    };

    // The lower-case file-name extensions of the images a drag must carry to bring the panel up.
    static const QSet<QString>& supportedExtensions();
    // Whether one of the URLs is a local file with a supported extension (folders alone are not).
    static bool carriesSupportedFile(const QList<QUrl>& urls);
    // Whether what could be read of the drag allows the panel. Known URLs decide; while the source
    // has not answered, the panel waits; URLs that are never read (a list sent in pieces) leave it
    // to the drag's types, and a drag whose types cannot be read either counts.
    static bool mayCarryImages(const DropZoneDragState& drag);

    static Action decide(const Input& input);
};
