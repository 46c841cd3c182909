#pragma once
// The card of the drop shadow's four values, shown under the corners row while the shadow is on:
// offset and blur on logarithmic sliders, opacity and angle on linear ones, each with a field. Every
// change writes its setting through the model's look edit; the card shows the settings again
// whenever one of them changes, from here or from a preset.

#include "OptionsCard.h"

#include <array>

class BorderWorkflowModel;
class QLabel;
class ShadowControl;

class ShadowCard : public OptionsCard
{
    Q_OBJECT
public:
    enum Value { offset, blur, opacity, angle };
    static constexpr int fieldWidth = 56;

    explicit ShadowCard(BorderWorkflowModel& model, QWidget* parent = nullptr);

    QLabel* header() const { return m_header; }
    ShadowControl* control(Value which) const { return m_controls[std::size_t(which)]; }

private:
    void words();
    void showValues();
    void applyColors();

    BorderWorkflowModel& m_model;
    QLabel* m_header = nullptr;
    std::array<ShadowControl*, 4> m_controls {};
};
