/*
 * Forwards the panel's commands to the objects that carry them out: the actions, the crop and edit
 * sessions, the borders section and the key monitors. Two builders pack the same commands into
 * sets of callbacks for the key monitors and the look sections, so keys, controls and requests
 * share one path. The callbacks capture this view and look up its members only when called, which
 * lets build() hand them out before every helper exists; they must not be called after the view is
 * gone.
 */
#include "BorderWorkflowModel.h"
#include "BordersSection.h"
#include "MenuContentView.h"
#include "PanelActions.h"
#include "PanelHeightPublisher.h"
#include "PanelKeyMonitors.h"
#include "PreviewCropSession.h"
#include "PreviewImageEditSession.h"

void MenuContentView::closeCompactDropdowns()
{
    m_actions->closeCompactDropdowns();
}

// The delay is in seconds; the callers in the panel pass short ones, from 0.05 after showing to
// 0.16 for a request to open the popover.
void MenuContentView::restoreCompactPopoverIfNeeded(double afterSeconds)
{
    m_actions->restoreCompactPopoverIfNeeded(afterSeconds);
}

// disappear() passes false before the panel counts as off screen, and appear() passes the prompt's
// current state again.
void MenuContentView::updateReviewPromptAutoCloseSuspension(bool isVisible)
{
    m_actions->updateReviewPromptAutoCloseSuspension(isVisible);
}

void MenuContentView::presentShortcutCheatSheet()
{
    // Until the shortcut sheet is built there is nothing to show over the dimmed sections.
    // It opens in place of the crop workspace and of an open dropdown.
    if (!hasShortcutSheet())
        return;
    m_crop->close();
    m_actions->presentShortcutCheatSheet();
}

void MenuContentView::dismissShortcutCheatSheet()
{
    m_actions->dismissShortcutCheatSheet();
}

void MenuContentView::setDoubleBorderEnabledFromUI(bool on)
{
    m_actions->setDoubleBorderEnabledFromUI(on);
}

void MenuContentView::toggleShadowEnabledFromUI(bool on)
{
    m_actions->toggleShadowEnabledFromUI(on);
}

// With toggle set, as the preview's overlay hook passes it, the call may also close an open
// preview; a double click passes false.
void MenuContentView::openQuickLookPreview(bool toggle)
{
    m_actions->openQuickLookPreview(toggle);
}

void MenuContentView::animateDoubleBorderSwap()
{
    m_bordersSection->animateDoubleBorderSwap();
}

// Does not check that the crop editor is open; the handler of the cancel request tests the flag
// before calling.
void MenuContentView::cancelPreviewCropDraftAndClose()
{
    m_crop->cancelPreviewCropDraftAndClose();
}

void MenuContentView::commitPreviewCropDraftAndClose()
{
    m_crop->commitPreviewCropDraftAndClose();
}

void MenuContentView::cancelPreviewImageEditDraftAndClose()
{
    m_edit->cancelPreviewImageEditDraftAndClose();
}

void MenuContentView::commitPreviewImageEditDraftAndClose()
{
    m_edit->commitPreviewImageEditDraftAndClose();
}

// Takes the wanted state, not a toggle: the compare request passes the opposite of the current
// flag.
void MenuContentView::setPreviewImageEditComparisonVisible(bool visible)
{
    m_edit->setPreviewImageEditComparisonVisible(visible);
}

void MenuContentView::togglePreviewImageEditPreviewStyle()
{
    m_edit->togglePreviewStyle();
}

// Called from appear() and undone in disappear(), so the monitors are installed only while the
// panel is on screen.
void MenuContentView::installKeyMonitors()
{
    m_keys->installAll();
}

void MenuContentView::removeKeyMonitors()
{
    m_keys->removeAll();
}

PanelKeyActions MenuContentView::keyActions()
{
    PanelKeyActions actions;
    actions.openQuickLookPreview = [this](bool toggle) { openQuickLookPreview(toggle); };
    actions.setDoubleBorderEnabledFromUI = [this](bool on) { setDoubleBorderEnabledFromUI(on); };
    actions.toggleShadowEnabledFromUI = [this](bool on) { toggleShadowEnabledFromUI(on); };
    // Asked afresh at each call, because dropdowns open and close long after this set was built.
    actions.isAnyCompactDropdownPresented = [this] { return m_panel.isAnyCompactPopoverOpen(); };
    actions.closeCompactDropdowns = [this] { closeCompactDropdowns(); };
    actions.cancelPreviewCropDraftAndClose = [this] { cancelPreviewCropDraftAndClose(); };
    actions.commitPreviewCropDraftAndClose = [this] { commitPreviewCropDraftAndClose(); };
    actions.cancelPreviewImageEditDraftAndClose = [this] { cancelPreviewImageEditDraftAndClose(); };
    actions.commitPreviewImageEditDraftAndClose = [this] { commitPreviewImageEditDraftAndClose(); };
    actions.setPreviewImageEditComparisonVisible
        = [this](bool visible) { setPreviewImageEditComparisonVisible(visible); };
    actions.togglePreviewImageEditPreviewStyle = [this] { togglePreviewImageEditPreviewStyle(); };
    return actions;
}

LookPanelHooks MenuContentView::lookPanelHooks()
{
    LookPanelHooks hooks;
    hooks.setDoubleBorderEnabledFromUI = [this](bool on) { setDoubleBorderEnabledFromUI(on); };
    hooks.toggleShadowEnabledFromUI = [this](bool on) { toggleShadowEnabledFromUI(on); };
    hooks.closeCompactDropdowns = [this] { closeCompactDropdowns(); };
    // The heights are handed over as functions because they change with the window; a number
    // copied here would go stale.
    hooks.boundedWindowHeight = [this] { return m_heights->boundedWindowHeight(); };
    hooks.previewContainerHeight = [this] { return m_heights->previewContainerHeight(); };
    // Tells which kind of instance this view is, not which window mode the settings currently ask
    // for.
    hooks.isDetachedWindowContent = [this] { return m_isDetachedWindowContent; };
    hooks.clearTextFocusAcrossWindows = [this] { clearTextFocusAcrossWindows(); };
    return hooks;
}
