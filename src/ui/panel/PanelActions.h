#pragma once
// What several of the panel's controls and keys share: the open state of the three compact dropdowns
// and bringing one back after Quick Look, the stepped switch between one and two frames, the shadow
// switch, Quick Look, the review card's links and its hold on the popover's automatic closing, and
// the shortcut sheet. The state itself lives in PanelState; these functions only set it at the right
// moments, and the views that watch it animate themselves.

#include "ReviewPromptOverlayView.h"
#include "ScheduledStep.h"

#include <QObject>
#include <QString>

#include <optional>

class BorderWorkflowModel;
class PanelHeightPublisher;
class PanelState;

class PanelActions : public QObject
{
    Q_OBJECT
public:
    // The names under which a dropdown is remembered for reopening; the aura dropdown never is.
    static inline const QString formatRestoreID = QStringLiteral("format");
    static inline const QString blackAndWhiteRestoreID = QStringLiteral("blackAndWhite");

    // How long a switch between one and two frames takes; further requests meanwhile are ignored.
    static constexpr double frameModeTransitionSeconds = 0.34;
    // Unforced height posts wait this long after the switch starts.
    static constexpr double frameModeHeightSuppressionSeconds = 0.72;
    static constexpr double shadowHeightSuppressionSeconds = 0.4;

    PanelActions(BorderWorkflowModel& model, PanelState& panel, PanelHeightPublisher& heights,
        QObject* parent = nullptr);

    bool isAnyCompactDropdownPresented() const;
    // "format|aura|bw" with an empty part for each closed dropdown; both separators are always there.
    QString compactDropdownPresentationKey() const;
    void closeCompactDropdowns();
    void closeAuraDropdown();
    // The dropdown that should come back when the panel is shown again: black and white before
    // format; none for the aura dropdown.
    std::optional<QString> currentCompactPopoverRestoreID() const;
    // Takes the restore request at once and reopens its dropdown after `afterSeconds`,
    // unless by then the preferences or another dropdown are open.
    void restoreCompactPopoverIfNeeded(double afterSeconds);

    // The stepped switch: rows appear or go first, the setting and the render follow, and the new
    // height is posted at the end while the drop and save section keeps its height.
    void setDoubleBorderEnabledFromUI(bool on);
    // The second frame's rows and the swap control at once, without the stepped switch.
    void showSecondFrameRows(bool on);
    void toggleShadowEnabledFromUI(bool on);
    // Remembers the open dropdown for when the panel comes back, then shows (or with toggle, hides)
    // the framed preview in Quick Look. Nothing without a framed preview.
    void openQuickLookPreview(bool toggle);

    // Where the review pages are; the build's addresses unless set.
    void setReviewLinks(const ReviewPromptOverlayView::Links& links) { m_reviewLinks = links; }
    const ReviewPromptOverlayView::Links& reviewLinks() const { return m_reviewLinks; }
    // Holds the popover open while the review card shows; every hold is released exactly once.
    void updateReviewPromptAutoCloseSuspension(bool isVisible);

    void presentShortcutCheatSheet();
    void dismissShortcutCheatSheet();

private:
    void finishFrameModeTransition();

    BorderWorkflowModel& m_model;
    PanelState& m_panel;
    PanelHeightPublisher& m_heights;
    ReviewPromptOverlayView::Links m_reviewLinks = ReviewPromptOverlayView::Links::configured();
    // The switch to one frame writes the setting a moment after the rows fade; any write of the
    // frame mode meanwhile (a preset, say) is the newer choice and drops it.
    ScheduledStep m_frameModeSettingOff {this};
};
