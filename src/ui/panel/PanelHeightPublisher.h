#pragma once
// The height the panel asks its popover for, and the sizes that must fit in the same budget. In the
// popover the shell sets the window's size, so the panel posts the height it wants; unforced posts
// from live measurement are held back while a dropdown or a framed preview is open, during a
// control's stepped layout change, for small changes and when they come too fast, so the popover
// does not resize on every frame of an animation.

#include "BorderWorkflowModel.h"
#include "PanelState.h"

#include <functional>

// What the sizes depend on, gathered once per computation.
struct PanelSizeInputs
{
    bool detachedWindowMode = false;
    double measuredContentHeight = 760;
    double popoverHeight = 560;
    bool hasBorderedPreview = false;
    double screenVisibleHeight = 900;
};

namespace PanelSizes {

inline constexpr double minimumPopoverHeight = 560;
inline constexpr double screenShare = 0.9;
inline constexpr double unknownScreenHeight = 900;

double boundedWindowHeight(const PanelSizeInputs& in);
double maxPreviewHeightThatFits(const PanelSizeInputs& in, bool doubleBorderEnabled);
double previewContainerHeight(
    const PanelSizeInputs& in, bool doubleBorderEnabled, bool shadowEnabled, bool cornersEnabled);
// "100%" at no zoom, down to "1%": the share of the framed size a zoomed crop keeps sharp.
QString cropSharpnessScalePercentText(double zoom);

} // namespace PanelSizes

class PanelHeightPublisher
{
public:
    static constexpr double forcedChangeThreshold = 2;
    static constexpr double unforcedChangeThreshold = 12;
    static constexpr double unforcedMinimumInterval = 0.35;

    using ScreenHeight = std::function<double()>;
    // `screenHeight` gives the visible height of the screen the panel is on; by default the
    // desktop's.
    PanelHeightPublisher(BorderWorkflowModel& model, PanelState& panel, ScreenHeight screenHeight = {});

    void publishPreferredHeightIfNeeded(bool force);

    PanelSizeInputs inputs() const;
    double boundedWindowHeight() const { return PanelSizes::boundedWindowHeight(inputs()); }
    double maxPreviewHeightThatFits() const;
    double previewContainerHeight() const;
    QString previewCropSharpnessScalePercentText(double draftZoom) const;
    QString previewCropSharpnessHintText(double draftZoom) const;

    // The visible height of the screen with the active window, else the one under the pointer,
    // else the primary one; without any screen a height that keeps every size finite.
    static double activeScreenVisibleHeight();

private:
    BorderWorkflowModel& m_model;
    PanelState& m_panel;
    ScreenHeight m_screenHeight;
};
