#pragma once
// One value of the shadow card: its title above a slider and a number field that edit the same
// value. The control holds no value of its own: it reads through `read` whenever its owner asks it to
// show the setting again, and every change the user makes goes to `write`.

#include "NumberFormatter.h"

#include <QWidget>

#include <functional>

class ArrowStepNumberField;
class MappedSlider;
class QLabel;

class ShadowControl : public QWidget
{
    Q_OBJECT
public:
    struct Range
    {
        double lower = 0;
        double upper = 1;
    };
    struct Value
    {
        std::function<double()> read;
        std::function<void(double)> write;
    };

    // A logarithmic slider over `sliderRange` with `useLogSlider`, else a continuous linear one; the
    // field steps by `step` with its arrow keys and is `fieldWidth` wide.
    ShadowControl(const QString& title, const QString& tooltip, Value value, NumberFormatter formatter,
        double step, bool useLogSlider, Range sliderRange, int fieldWidth, QWidget* parent = nullptr);

    // Shows the setting's current value in the slider and the field.
    void showValue();
    // Re-words the control after a language change.
    void setTexts(const QString& title, const QString& tooltip);

    QLabel* title() const { return m_title; }
    MappedSlider* slider() const { return m_slider; }
    ArrowStepNumberField* field() const { return m_field; }

private:
    Value m_value;
    QLabel* m_title = nullptr;
    MappedSlider* m_slider = nullptr;
    ArrowStepNumberField* m_field = nullptr;
};
