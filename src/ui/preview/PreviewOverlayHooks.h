#pragma once
// What the preview's overlays ask of the panel that holds them: the save button's tooltip, which
// depends on the save mode the panel words, and Quick Look, which first remembers the open compact
// dropdown. The panel fills every member; the overlays only call them.

#include <QString>

#include <functional>

struct PreviewOverlayHooks
{
    // What saving the preview does under the current save mode.
    std::function<QString()> savePreviewHelpText;
    // Shows the framed preview in Quick Look, or closes it when it shows; nothing without a preview.
    std::function<void()> toggleQuickLookPreview;
};
