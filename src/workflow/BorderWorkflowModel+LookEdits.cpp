// What follows a look edit made by the user: the preset bar and the colour slots hear of it at once
// where the control says so, then the preview renders.

#include "AppSettings.h"
#include "BorderWorkflowModel.h"
#include "ColorSlotStore.h"
#include "PresetStore.h"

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
        scheduleInteractivePreviewRefresh(false);
    else
        schedulePreviewRefresh(false);
}
