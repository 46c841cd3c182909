#include "AppSettings.h"
#include "BorderWorkflowModel.h"
#include "LookEdit.h"
#include "MenuContentView.h"

void MenuContentView::closeCompactDropdowns()
{
    for (auto which : {PanelState::Flag::showFormatPopover, PanelState::Flag::showAuraPopover,
             PanelState::Flag::showBlackAndWhitePopover})
        m_panel.setFlag(which, false);
}

void MenuContentView::restoreCompactPopoverIfNeeded(double) { }
void MenuContentView::updateReviewPromptAutoCloseSuspension(bool) { }
void MenuContentView::presentShortcutCheatSheet() { }
void MenuContentView::dismissShortcutCheatSheet()
{
    m_panel.setFlag(PanelState::Flag::isShortcutCheatSheetVisible, false);
}

void MenuContentView::animateDoubleBorderSwap()
{
    m_model.editLook(LookEdit::full, [](AppSettings& settings) { settings.swapBorderSettings(); });
}

void MenuContentView::handlePreviewSourceContextChange() { }
void MenuContentView::cancelPreviewCropDraftAndClose() { }
void MenuContentView::cancelPreviewImageEditDraftAndClose() { }
void MenuContentView::setPreviewImageEditComparisonVisible(bool) { }
void MenuContentView::syncPreviewImageEditStateFromModel() { }
void MenuContentView::togglePreviewImageEditPreviewStyle() { }
void MenuContentView::installKeyMonitors() { }
void MenuContentView::removeKeyMonitors() { }
void MenuContentView::cancelPendingPreviewCropCommit() { }
