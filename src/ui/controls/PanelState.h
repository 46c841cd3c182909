#pragma once
// The main panel's transient state, in one home that every section receives by reference: the
// overlay flags, the drop zones' feedback, the dropdowns, the frame-mode transition, the editor's
// tab, style and tokens and the measured height (the crop and editor drafts live in their
// sessions). The sections of the look, preview, editor and sheets read and write it without knowing
// the panel; each panel instance (popover, detached window) has its own. Flags and measures are
// keyed by name so a section observes the few it cares about through one signal instead of one
// signal per field.

#include "Clock.h"
#include "ImageContentTransform.h"
#include "ImageEditEnums.h"
#include "ImageEditSettings.h"
#include "PanelPresentation.h"

#include <QObject>

#include <array>
#include <optional>

class PanelState : public QObject
{
    Q_OBJECT
public:
    enum class Flag {
        // drop zones and processing feedback
        isResizingDropzones,
        presetsCollapsed,
        isDropTargeted,
        isPreviewDropTargeted,
        showDropzoneProcessingOverlay,
        dropzoneCompletionFlash,
        // hover of the preview section
        isPreviewHovered,
        isQuickLookHovered,
        isPreviewCropHovered,
        isPreviewImageEditHovered,
        isPreviewSourceControlsHovered,
        isPreviewActionOverlayHovered,
        isPreviewToolOverlayHovered,
        // the keyboard focus is on the preview zone or on one of its overlays' buttons
        isPreviewFocused,
        // frame-mode transition
        isDoubleBorderSwapAnimating,
        isDoubleBorderSecondaryVisible,
        isDoubleBorderSwapControlVisible,
        isFrameModeTransitionAnimating,
        // overlays and sheets
        showAbout,
        showPreferences,
        isShortcutCheatSheetVisible,
        isReviewPromptAutoCloseSuspended,
        canLoadPreviewFromClipboard,
        // crop workspace and image editor
        isPreviewCropEditorVisible,
        isPreviewImageEditVisible,
        previewImageEditFullscreenPresented,
        previewImageEditFullscreenWindowVisible,
        previewImageEditResetToFitPending,
        isPreviewImageEditShowingBefore,
    };
    static constexpr int flagCount = int(Flag::isPreviewImageEditShowingBefore) + 1;

    enum class Measure {
        measuredContentHeight,
        lastPublishedHeight,
        previewPaneFraction,
        formatCompactButtonWidth,
        bwCompactButtonWidth,
        previewCropToolbarWidth,
        previewImageEditWorkspaceZoom,
    };
    static constexpr int measureCount = int(Measure::previewImageEditWorkspaceZoom) + 1;

    // The compact dropdowns, of which one at most is open.
    enum class Dropdown {
        format,
        aura,
        blackAndWhite,
    };

    // With its own presentation, for a panel that speaks for nobody else.
    explicit PanelState(QObject* parent = nullptr);
    // With the presentation that the application's panels share and the tray controller reads.
    explicit PanelState(PanelPresentation& presentation, QObject* parent = nullptr);

    // Written by this panel only while it is on screen.
    PanelPresentation& presentation() const { return *m_presentation; }

    bool flag(Flag which) const { return m_flags[std::size_t(which)]; }
    // Announces the change only when the value changes.
    void setFlag(Flag which, bool on);
    double measure(Measure which) const { return m_measures[std::size_t(which)]; }
    void setMeasure(Measure which, double value);

    std::optional<Dropdown> openDropdown() const { return m_openDropdown; }
    bool isDropdownOpen(Dropdown which) const { return m_openDropdown == which; }
    // Opening one first closes the one that is open, each change announced in that order, so the
    // old dropdown is gone before the new one shows.
    void setOpenDropdown(std::optional<Dropdown> which);
    // Closes it if it is the open one; another stays open.
    void closeDropdown(Dropdown which);

    // Derived, computed on each read.
    bool isAnyCompactPopoverOpen() const { return m_openDropdown.has_value(); }
    // The crop workspace only shows over a framed preview; the panel passes whether there is one.
    bool isPreviewCropWorkspaceVisible(bool hasBorderedPreview) const;
    bool isOverlayWorkspaceVisible(bool hasBorderedPreview) const;

    // Values of other kinds; their owners announce what they change themselves.
    Clock::TimePoint lastHeightPublishAt = Clock::distantPast();
    Clock::TimePoint suppressHeightPublishUntil = Clock::distantPast();
    std::optional<double> frozenIOSectionHeight;
    std::optional<int> armedDropCompletionPulse;
    int doubleBorderSwapToken = 0;
    ImageEditWorkspaceTab previewImageEditSelectedTab = ImageEditWorkspaceTab::basics;
    ImageEditPreviewStyle previewImageEditPreviewStyle = ImageEditPreviewStyle::imageOnly;
    int previewImageEditResetToFitToken = 0;
    int previewImageEditZoomToggleToken = 0;

Q_SIGNALS:
    void flagChanged(PanelState::Flag which, bool on);
    void measureChanged(PanelState::Measure which, double value);
    void openDropdownChanged(std::optional<PanelState::Dropdown> open);

private:
    void setInitialMeasures();

    PanelPresentation m_ownPresentation;
    // Its own or the shared one; a pointer, so it can point at the member once that exists.
    PanelPresentation* m_presentation = &m_ownPresentation;
    std::array<bool, flagCount> m_flags {};
    std::array<double, measureCount> m_measures {};
    std::optional<Dropdown> m_openDropdown;
};
