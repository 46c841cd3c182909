#pragma once
// The preview card's zoom slider: a continuous slider over a range of effective scales whose
// double-click runs an action (fit <-> 100 %) instead of moving the knob. It follows the value it
// is given and reports the user's moves, clamped into the range; differences of 0.0001 or less are
// neither shown nor reported. The arrow keys move it by a hundredth of its range, Page Up and Down
// by a tenth.

#include "RealValueSlider.h"

#include <QSlider>

#include <functional>

class ResettableZoomSlider : public QSlider, public RealValueSlider
{
    Q_OBJECT
public:
    explicit ResettableZoomSlider(QWidget* parent = nullptr);

    // The value written back by the user's moves.
    std::function<void(double)> onValueChanged;
    std::function<void()> onDoubleClick;

    void setRange(double lower, double upper);
    double lower() const { return m_lower; }
    double upper() const { return m_upper; }
    // The value the slider shows; a change of 0.0001 or less leaves the knob where it is.
    void setZoomValue(double value);
    double zoomValue() const;
    // The value as the card shows it, which a screen reader hears.
    void setValueText(const QString& text);

    double realValue() const override { return m_value; }
    double realMinimum() const override { return m_lower; }
    double realMaximum() const override { return m_upper; }
    double realStep() const override;
    QString shownValueText() const override { return m_valueText; }
    void moveToRealValue(double value) override;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    static constexpr int steps = 10000;
    void positionChanged(int position);
    int positionFor(double value) const;

    double m_lower = 0;
    double m_upper = 1;
    double m_value = 0;
    QString m_valueText;
    bool m_settingPosition = false;
};
