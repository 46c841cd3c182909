/*
 * Holds a panel's flags and measures in arrays indexed by their enums, and at most one open
 * dropdown. Setters store first and then emit, so slots read the new value; an unchanged value
 * emits nothing.
 */
#include "PanelState.h"

PanelState::PanelState(QObject* parent)
    : QObject(parent)
{
    setInitialMeasures();
}

PanelState::PanelState(PanelPresentation& presentation, QObject* parent)
    : QObject(parent)
    , m_presentation(&presentation)
{
    setInitialMeasures();
}

void PanelState::setInitialMeasures()
{
    // Written directly, so no signal is emitted during construction; the measures not named here
    // stay at 0.
    m_measures[std::size_t(Measure::measuredContentHeight)] = 760;
    m_measures[std::size_t(Measure::previewPaneFraction)] = 0.65;
    m_measures[std::size_t(Measure::bwCompactButtonWidth)] = 136;
    m_measures[std::size_t(Measure::previewImageEditWorkspaceZoom)] = 1.0;
}

void PanelState::setFlag(Flag which, bool on)
{
    bool& stored = m_flags[std::size_t(which)];
    if (stored == on)
        return;
    stored = on;
    Q_EMIT flagChanged(which, on);
}

void PanelState::setMeasure(Measure which, double value)
{
    double& stored = m_measures[std::size_t(which)];
    // Compared exactly, so even a tiny difference is stored and announced.
    if (stored == value)
        return;
    stored = value;
    Q_EMIT measureChanged(which, value);
}

void PanelState::setOpenDropdown(std::optional<Dropdown> which)
{
    if (m_openDropdown == which)
        return;
    // Going from format to aura emits twice, first with no dropdown and then with aura; a slot on
    // the first signal finds none open.
    if (m_openDropdown && which) {
        m_openDropdown.reset();
        Q_EMIT openDropdownChanged(m_openDropdown);
    }
    m_openDropdown = which;
    Q_EMIT openDropdownChanged(m_openDropdown);
}

void PanelState::closeDropdown(Dropdown which)
{
    if (m_openDropdown == which)
        setOpenDropdown(std::nullopt);
}

bool PanelState::isPreviewCropWorkspaceVisible(bool hasBorderedPreview) const
{
    return flag(Flag::isPreviewCropEditorVisible) && hasBorderedPreview;
}

bool PanelState::isOverlayWorkspaceVisible(bool hasBorderedPreview) const
{
    return isPreviewCropWorkspaceVisible(hasBorderedPreview) || flag(Flag::isPreviewImageEditVisible)
        || flag(Flag::isShortcutCheatSheetVisible);
}
