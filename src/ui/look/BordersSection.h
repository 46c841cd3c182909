#pragma once
// The top block of the panel's look: the preset bar's place, the switch between one and two frames,
// the frame rows with the swap button between them, and the smart-colour box's place. Every edit of
// a row goes to the settings through the model's look operation with the refresh its control
// wants; the frame swap is animated in double-frame mode and holds off further swaps meanwhile.

#include "BorderColorCoding.h"
#include "ColorScheme.h"
#include "LookPanelHooks.h"
#include "ScheduledStep.h"
#include "SettingEnums.h"

#include <QWidget>

#include <optional>

class BorderWorkflowModel;
class FrameLayerRow;
class FrameModeSwitch;
class FrameRowsArea;
class FrameSwapButton;
class PanelState;
class QVBoxLayout;

class BordersSection : public QWidget
{
    Q_OBJECT
public:
    // How long an animated swap holds off the next one.
    static constexpr double swapLockSeconds = 0.36;

    BordersSection(
        BorderWorkflowModel& model, PanelState& panel, LookPanelHooks hooks, QWidget* parent = nullptr);

    // The preset bar's place, above the frame mode switch; empty until a bar is given. The section
    // takes the widget as its child.
    void setPresetBar(QWidget* bar);
    // The smart-colour strip's place under the rows, in its box; the box shows once a strip is given.
    void setSmartColorStrip(QWidget* strip);

    // Exchanges the two frames' widths, units and colours. With two frames the rows slide their
    // controls toward the swap button and back, and further swaps wait until that is over; with one
    // frame the hidden second frame is exchanged at once.
    void animateDoubleBorderSwap();

    // The rows' height follows the panel's height; the panel's sizes change without a signal, so
    // the section looks again when something they depend on changed.
    void refreshRowHeight();

    FrameLayerRow* firstRow() const { return m_rows[0]; }
    FrameLayerRow* secondRow() const { return m_rows[1]; }
    FrameSwapButton* swapButton() const { return m_swapButton; }
    FrameModeSwitch* frameModeSwitch() const { return m_frameModeSwitch; }
    FrameRowsArea* rowsArea() const { return m_rowsArea; }
    QWidget* presetBar() const { return m_presetBar; }
    QWidget* smartColorBox() const { return m_smartColorBox; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void connectRow(int frame);
    void showFrame(int frame);
    void showColor(int frame);
    void showFrameMode();
    void showVisibilityFlags();
    void showSwapAvailability();
    void writeHex(int frame, const QString& text);

    BorderWorkflowModel& m_model;
    PanelState& m_panel;
    LookPanelHooks m_hooks;
    bool m_hadBorderedPreview = false;

    QVBoxLayout* m_column = nullptr;
    QWidget* m_presetBar = nullptr;
    FrameModeSwitch* m_frameModeSwitch = nullptr;
    FrameLayerRow* m_rows[2] = {nullptr, nullptr};
    // The colours the rows show; none before the first.
    std::optional<RGBTriple> m_shownColors[2];
    FrameSwapButton* m_swapButton = nullptr;
    FrameRowsArea* m_rowsArea = nullptr;
    QWidget* m_smartColorBox = nullptr;
    ScheduledStep m_swapUnlock {this};
};
