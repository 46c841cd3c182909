#pragma once
// What the look sections ask of the panel that holds them: the staged switch between one and two
// frames, the animated shadow switch, closing the compact dropdowns and the heights the panel
// works out for its window. The panel fills every member; a section only calls them, so the look
// knows nothing of the panel above it.

#include <functional>

struct LookPanelHooks
{
    std::function<void(bool on)> setDoubleBorderEnabledFromUI;
    std::function<void(bool on)> toggleShadowEnabledFromUI;
    std::function<void()> closeCompactDropdowns;
    // The panel's height as bounded for its popover or window.
    std::function<double()> boundedWindowHeight;
    // The height of the preview area in the drop and save section.
    std::function<double()> previewContainerHeight;
    // Whether the panel is shown in the detached window rather than the popover.
    std::function<bool()> isDetachedWindowContent;
    // Ends text editing in every visible window, before a compact dropdown opens.
    std::function<void()> clearTextFocusAcrossWindows;
};
