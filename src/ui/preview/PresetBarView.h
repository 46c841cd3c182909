#pragma once
// The preset bar, the first block of the borders section: the eight preset slots in a rounded card
// that folds to one line. A click on a slot applies the look stored in it, holding a slot saves the
// current look into it, and image files dropped on a slot are processed with its look. The header
// carries a badge while the look has drifted from the slot it came from, and each slot a tooltip
// that describes its stored look. The card also watches the look, so the active slot is marked
// modified when a setting of the look changes, whatever changed it.

#include "ColorScheme.h"
#include "PresetData.h"

#include <QWidget>

class BorderWorkflowModel;
class PanelState;
class PresetCollapseButton;
class PresetCollapsedSummary;
class PresetInvalidator;
class PresetSlotButton;
class PresetTrayArea;
class PresetUnsavedBadge;
class QLabel;
class QMimeData;
class QVBoxLayout;
class Theme;

class PresetBarView : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double reveal READ reveal WRITE setReveal)

public:
    static constexpr double cornerRadius = 12;
    static constexpr double slotRadius = 9;
    // The spring the card folds and unfolds with.
    static constexpr double collapseResponse = 0.32;
    static constexpr double collapseDamping = 0.88;

    // The bar works on the model's preset store and settings; whether it is folded is the panel's
    // presetsCollapsed flag.
    PresetBarView(BorderWorkflowModel& model, PanelState& panel, QWidget* parent = nullptr);

    // A tap on a slot: it becomes the active slot and its look goes into the settings, with the
    // harmony colours again where they are on and a preview of the result.
    void activatePreset(int index);
    // A long press: the current look is stored in the slot, which becomes active; no setting changes.
    void saveCurrentLook(int index);
    // Files dropped on a slot: its look first, then the files as a batch with it. False when the
    // drag carried no local file, in which case only the look was applied.
    bool dropFiles(int index, const QMimeData* data);

    // The slot's tooltip: its name, how to use it, then its stored look line by line.
    static QString presetTooltip(const PresetData& preset, int index);

    bool isCollapsed() const;
    double reveal() const { return m_reveal; }
    void setReveal(double reveal);

    PresetSlotButton* slotButton(int index) const;
    PresetCollapsedSummary* collapsedSummary() const { return m_summary; }
    PresetUnsavedBadge* unsavedBadge() const { return m_badge; }
    PresetCollapseButton* collapseButton() const { return m_collapseButton; }
    PresetTrayArea* trayArea() const { return m_trayArea; }
    QLabel* titleLabel() const { return m_title; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showPresets();
    void showMarks();
    void showTooltips();
    void showCollapsed(bool animated);
    void applyColors(const Theme& theme);

    BorderWorkflowModel& m_model;
    PanelState& m_panel;
    ColorScheme m_colorScheme = ColorScheme::light;
    double m_reveal = 1;

    QVBoxLayout* m_card = nullptr;
    QLabel* m_title = nullptr;
    PresetCollapsedSummary* m_summary = nullptr;
    PresetUnsavedBadge* m_badge = nullptr;
    PresetCollapseButton* m_collapseButton = nullptr;
    PresetTrayArea* m_trayArea = nullptr;
    PresetInvalidator* m_invalidator = nullptr;
};
