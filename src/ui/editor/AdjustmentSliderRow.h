#pragma once
// One adjustment slider with its header: the title, a dot while the value is off its default, the
// value text (a double-click on it resets the value) and, on the exposure row, the Auto button.
// Under the header the slider, with a tick at its zero. Slider input is clamped and rounded to the
// row's step before it is reported; resets report the default value as it stands.

#include "ColorScheme.h"
#include "SliderDefinition.h"

#include <QWidget>

class QAbstractButton;
class QLabel;
class ResettableSlider;

class AdjustmentSliderRow : public QWidget
{
    Q_OBJECT
public:
    AdjustmentSliderRow(SliderDefinition::Field field, double value, QWidget* parent = nullptr);

    // Titled in the current language.
    SliderDefinition definition() const;
    SliderDefinition::Field field() const { return m_field; }
    double value() const { return m_value; }
    // The adjustment's value from the owner: shown, restyled, reported nowhere.
    void setValue(double value);
    void setAutoButtonShown(bool shown);

    QLabel* titleLabel() const { return m_title; }
    QLabel* valueLabel() const { return m_valueText; }
    ResettableSlider* slider() const { return m_slider; }
    // None unless shown.
    QAbstractButton* autoButton() const;
    bool isDefaultDotShown() const;

Q_SIGNALS:
    // Slider input, rounded to the step; only when it changes the value.
    void valueEdited(double value);
    // A double-click on the slider or on the value text.
    void resetRequested();
    void autoRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void restyle();

    SliderDefinition::Field m_field;
    SliderDefinition m_definition;
    double m_value;
    ColorScheme m_scheme = ColorScheme::dark;
    QLabel* m_title;
    QWidget* m_dot;
    QAbstractButton* m_auto = nullptr;
    QLabel* m_valueText;
    ResettableSlider* m_slider;
    QWidget* m_zeroTick;
};
