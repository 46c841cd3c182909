// What follows a look edit made by the user: the preset bar and the colour slots hear of it at once
// where the control says so, then the preview renders. And any change of the look, the model's own
// included, handed to the preset store and the selected preview image.

#include "AppSettings.h"
#include "BorderWorkflowModel.h"
#include "ColorSlotStore.h"
#include "LivePreview.h"
#include "PresetStore.h"
#include "PreviewSession.h"
#include "PreviewSessionStore.h"

void BorderWorkflowModel::followLookEdit(LookEdit edit)
{
    const bool tellsPresets = edit != LookEdit::full && edit != LookEdit::interactive;
    const bool firstColor = edit == LookEdit::firstFrameColor || edit == LookEdit::bothFrameColors;
    const bool secondColor = edit == LookEdit::secondFrameColor || edit == LookEdit::bothFrameColors;
    // The user's own change: the pauses that keep the model's own writes from marking a slot
    // modified must not hide it.
    if (tellsPresets)
        m_presetStore->settingsDidChange(m_settings->currentPresetSnapshot(), true);
    if (firstColor)
        m_colorSlotStore->settingsDidChange(m_settings->primaryColor(), 0, true);
    if (secondColor)
        m_colorSlotStore->settingsDidChange(m_settings->secondaryColor(), 1, true);
    if (edit == LookEdit::interactive || edit == LookEdit::interactiveWithPresets)
        m_livePreview->scheduleInteractivePreviewRefresh(false);
    else
        m_livePreview->schedulePreviewRefresh(false);
}

void BorderWorkflowModel::notifySettingsChanged()
{
    // Writing a session item's look back into the settings must not write it into the item again.
    if (m_previewSession->isRestoringPreviewSessionItem())
        return;
    const PresetData snapshot = m_settings->currentPresetSnapshot();
    m_presetStore->settingsDidChange(snapshot, false);
    m_previewSessionStore->applyFramePreset(snapshot);
    m_previewSessionStore->syncPresetSelection(m_presetStore->activeIndex(), m_presetStore->modifiedIndex());
}
