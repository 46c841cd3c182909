/*
 * Stores what the panel presents and announces each value through its own signal. A setter
 * replaces the stored value before it emits, so a slot that calls the getter already reads the new
 * one.
 */
#include "PanelPresentation.h"

#include <utility>

PanelPresentation::PanelPresentation(QObject* parent)
    : QObject(parent)
{
}

void PanelPresentation::setPreferencesPresented(bool presented)
{
    if (std::exchange(m_preferencesPresented, presented) != presented)
        Q_EMIT preferencesPresentedChanged(presented);
}

void PanelPresentation::setPreviewCropEditorPresented(bool presented)
{
    if (std::exchange(m_previewCropEditorPresented, presented) != presented)
        Q_EMIT previewCropEditorPresentedChanged(presented);
}

void PanelPresentation::setCompactDropdownPresented(bool presented)
{
    if (std::exchange(m_compactDropdownPresented, presented) != presented)
        Q_EMIT compactDropdownPresentedChanged(presented);
}

void PanelPresentation::setShortcutCheatSheetPresented(bool presented)
{
    if (std::exchange(m_shortcutCheatSheetPresented, presented) != presented)
        Q_EMIT shortcutCheatSheetPresentedChanged(presented);
}

void PanelPresentation::setPendingCompactPopoverRestoreID(const std::optional<QString>& id)
{
    // An absent id differs from every present one: clearing when nothing is pending stays silent,
    // while setting the first id emits.
    if (std::exchange(m_pendingCompactPopoverRestoreID, id) != id)
        Q_EMIT pendingCompactPopoverRestoreIDChanged(id);
}
