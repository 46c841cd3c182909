#pragma once
// The options section of the panel, under the frames: a card with the three corner toggles, the one
// slider and field that size whichever corner style is on, and the compact row (the format and
// black-and-white dropdown buttons and the shadow switch); under it, while the shadow is on, the
// shadow card. It keeps no look of its own: it shows the settings and writes every change through
// the model's look edit. The corner toggles change the preview's height, so they hold the panel's
// height publication while the row settles.

#include "ColorScheme.h"
#include "LookPanelHooks.h"
#include "OptionsRowMeasures.h"

#include <QWidget>

class ArrowStepNumberField;
class BorderWorkflowModel;
class LookToggleChip;
class MappedSlider;
class OptionsCard;
class PanelState;
class QGraphicsOpacityEffect;
class QHBoxLayout;
class QSpacerItem;
class QVBoxLayout;
class ShadowCard;
class ShadowCompactToggle;
class Theme;

class OptionsSection : public QWidget
{
    Q_OBJECT
    // How far the shadow card has come in: 0 gone, 1 in place (a spring may overshoot).
    Q_PROPERTY(double shadowReveal READ shadowReveal WRITE setShadowReveal)
public:
    static constexpr double cornerHeightSuppressionSeconds = 0.35;
    static constexpr double cornerGroupSeconds = 0.18;

    OptionsSection(
        BorderWorkflowModel& model, PanelState& panel, LookPanelHooks hooks, QWidget* parent = nullptr);

    // The dropdown buttons of the compact row, built by their own sections: each goes in its place
    // before the shadow switch, and the section owns it from then on. A second call replaces the
    // first widget.
    void setFormatCompactControl(QWidget* control);
    void setBlackAndWhiteCompactControl(QWidget* control);

    // The corner value: the radius while rounded corners are on, else the bevel depth.
    double cornerValue() const;
    void setCornerValue(double value);

    OptionsCard* cornersCard() const { return m_cornersCard; }
    LookToggleChip* roundedToggle() const { return m_rounded; }
    LookToggleChip* outerStraightToggle() const { return m_outerStraight; }
    LookToggleChip* beveledToggle() const { return m_beveled; }
    // The slider of the corner style that is on (linear for the radius, logarithmic for the depth).
    MappedSlider* cornerSlider() const;
    ArrowStepNumberField* cornerField() const { return m_cornerField; }
    QWidget* divider() const { return m_divider; }
    QWidget* compactRow() const { return m_compactRow; }
    QWidget* formatCompactControl() const { return m_formatControl; }
    QWidget* blackAndWhiteCompactControl() const { return m_blackAndWhiteControl; }
    ShadowCompactToggle* shadowCompactToggle() const { return m_shadowToggle; }
    ShadowCard* shadowCard() const { return m_shadowCard; }
    const OptionsRowMeasures& measures() const { return m_measures; }

    double shadowReveal() const { return m_shadowReveal; }
    void setShadowReveal(double reveal);

private:
    void build();
    QWidget* buildCompactRow();
    void connectSettings();
    void words();
    void applyColors(const Theme& theme);
    void showCorners();
    void showCornerValue(bool styleOn);
    void showShadowCard();
    void arrange();
    // Puts `control` in `slot`'s place, just before `before`.
    void placeCompactControl(QWidget*& slot, QWidget* control, QWidget* before);
    void followDropdowns();
    void changeCornerStyle(bool rounded, bool on);

    BorderWorkflowModel& m_model;
    PanelState& m_panel;
    LookPanelHooks m_hooks;
    OptionsRowMeasures m_measures;
    bool m_cornerValueShown = false;
    double m_shadowReveal = 0;

    QVBoxLayout* m_column = nullptr;
    OptionsCard* m_cornersCard = nullptr;
    QHBoxLayout* m_row = nullptr;
    QWidget* m_cornerGroup = nullptr;
    QHBoxLayout* m_groupLayout = nullptr;
    LookToggleChip* m_rounded = nullptr;
    LookToggleChip* m_outerStraight = nullptr;
    LookToggleChip* m_beveled = nullptr;
    QWidget* m_cornerValueBox = nullptr;
    QHBoxLayout* m_cornerValueLayout = nullptr;
    QWidget* m_sliderHolder = nullptr;
    MappedSlider* m_radiusSlider = nullptr;
    MappedSlider* m_depthSlider = nullptr;
    ArrowStepNumberField* m_cornerField = nullptr;
    QGraphicsOpacityEffect* m_fieldFade = nullptr;
    QSpacerItem* m_spacer = nullptr;
    QWidget* m_divider = nullptr;
    QWidget* m_compactRow = nullptr;
    QHBoxLayout* m_compactLayout = nullptr;
    QWidget* m_formatControl = nullptr;
    QWidget* m_blackAndWhiteControl = nullptr;
    ShadowCompactToggle* m_shadowToggle = nullptr;
    ShadowCard* m_shadowCard = nullptr;
    QGraphicsOpacityEffect* m_shadowFade = nullptr;
};
