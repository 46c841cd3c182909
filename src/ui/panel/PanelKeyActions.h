#pragma once
// What the panel's single keys ask of the other parts of the panel: Quick Look, the frame-mode and
// shadow switches, the compact dropdowns, the crop workspace and the image editor. The panel fills
// every member; the key monitors only call them.

#include <functional>

struct PanelKeyActions
{
    std::function<void(bool toggle)> openQuickLookPreview;
    std::function<void(bool enabled)> setDoubleBorderEnabledFromUI;
    std::function<void(bool enabled)> toggleShadowEnabledFromUI;
    std::function<bool()> isAnyCompactDropdownPresented;
    std::function<void()> closeCompactDropdowns;
    std::function<void()> cancelPreviewCropDraftAndClose;
    std::function<void()> commitPreviewCropDraftAndClose;
    std::function<void()> cancelPreviewImageEditDraftAndClose;
    std::function<void()> commitPreviewImageEditDraftAndClose;
    std::function<void(bool visible)> setPreviewImageEditComparisonVisible;
    std::function<void()> togglePreviewImageEditPreviewStyle;
};
