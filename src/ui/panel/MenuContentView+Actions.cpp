#include "AppSettings.h"
#include "BorderWorkflowModel.h"
#include "LookEdit.h"
#include "MenuContentView.h"
#include "PanelKeyMonitors.h"
#include "PreviewCropSession.h"
#include "PreviewImageEditSession.h"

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

void MenuContentView::setDoubleBorderEnabledFromUI(bool) { }

void MenuContentView::toggleShadowEnabledFromUI(bool) { }

void MenuContentView::openQuickLookPreview(bool toggle)
{
    if (!m_model.previewBorderedImage().isNull())
        m_model.quickLookCurrentPreviewImage(toggle);
}

void MenuContentView::animateDoubleBorderSwap()
{
    m_model.editLook(LookEdit::full, [](AppSettings& settings) { settings.swapBorderSettings(); });
}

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

void MenuContentView::setPreviewImageEditComparisonVisible(bool visible)
{
    m_edit->setPreviewImageEditComparisonVisible(visible);
}

void MenuContentView::togglePreviewImageEditPreviewStyle()
{
    m_edit->togglePreviewStyle();
}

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
    actions.isAnyCompactDropdownPresented = [this] { return m_panel.isAnyCompactPopoverOpen(); };
    actions.closeCompactDropdowns = [this] { closeCompactDropdowns(); };
    actions.cancelPreviewCropDraftAndClose = [this] { cancelPreviewCropDraftAndClose(); };
    actions.commitPreviewCropDraftAndClose = [this] { commitPreviewCropDraftAndClose(); };
    actions.cancelPreviewImageEditDraftAndClose = [this] { cancelPreviewImageEditDraftAndClose(); };
    actions.commitPreviewImageEditDraftAndClose = [this] { commitPreviewImageEditDraftAndClose(); };
    actions.setPreviewImageEditComparisonVisible
        = [this](bool visible) { setPreviewImageEditComparisonVisible(visible); };
    return actions;
}
