#pragma once
// The output format dropdown of the options' compact row: a button that shows the current aspect
// ratio (with " (P)" in the polaroid mode) and a dropdown of eight ratio cells, each standing for a
// ratio and its other orientation, over a polaroid chip and, for ratios that have two sides, a chip
// that swaps them. Every choice edits the look at once, tells the preset bar and leaves the
// dropdown open.

#include "CompactDropdownControl.h"
#include "OutputAspectRatioPreset.h"
#include "SettingEnums.h"

#include <array>

class DropdownChip;
class QLabel;

class FormatCompactControl : public CompactDropdownControl
{
    Q_OBJECT
public:
    // The ratios of the dropdown's cells, in their order; the other six show through their partner.
    static const std::array<OutputAspectRatioPreset, 8> aspectMenuPresets;

    FormatCompactControl(
        BorderWorkflowModel& model, PanelState& panel, LookPanelHooks hooks, QWidget* parent = nullptr);

    static QString selectedText(OutputAspectRatioPreset preset, OutputAspectMode mode);
    static double fieldWidth(OutputAspectRatioPreset preset, OutputAspectMode mode, bool cornersOn);
    // Whether `entry`'s cell stands for `current`: the entry itself or its other orientation.
    static bool isAspectMenuPresetSelected(OutputAspectRatioPreset entry, OutputAspectRatioPreset current);
    // The entry whose cell is highlighted for `current`.
    static OutputAspectRatioPreset selectedAspectMenuPreset(OutputAspectRatioPreset current);
    // The tooltip of a ratio: its name, or "Instagram" and the ratio for Instagram's ratios.
    static QString formatLabel(OutputAspectRatioPreset preset);
    // A tap on `entry`'s cell keeps the current orientation when the cell already stands for it.
    static OutputAspectRatioPreset presetAfterCellTap(
        OutputAspectRatioPreset entry, OutputAspectRatioPreset current);
    static OutputAspectRatioPreset presetAfterSwap(OutputAspectRatioPreset current);
    // Polaroid ends in fit, never in fill.
    static OutputAspectMode modeAfterPolaroidTap(OutputAspectMode mode);
    // Whether the swap chip shows: only for ratios with two orientations.
    static bool showsSwapChip(OutputAspectRatioPreset current);
    // How far the inline panel reaches out to the left of a button this wide, and where its arrow
    // sits to point at the button's middle.
    static double inlineShift(double buttonWidth);
    static double arrowLeading(double buttonWidth);

    DropdownChip* cell(OutputAspectRatioPreset entry) const;
    DropdownChip* polaroidChip() const { return m_polaroidChip; }
    DropdownChip* swapChip() const { return m_swapChip; }

protected:
    void applyColors() override;

private:
    QWidget* buildContent();
    void showSettings();
    void words();
    void choosePreset(OutputAspectRatioPreset preset);

    QLabel* m_title = nullptr;
    std::array<DropdownChip*, 8> m_cells {};
    DropdownChip* m_polaroidChip = nullptr;
    DropdownChip* m_swapChip = nullptr;
};
