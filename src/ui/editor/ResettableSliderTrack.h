#pragma once
// A horizontal slider over a range of reals that tells when the user drags it and turns a
// double-click into a reset instead of a second drag. A click on the track puts the knob there and
// drags from it. The arrow keys move it by its key step, Page Up and Down by a tenth of the range.
// Formerly ResettableNSSlider.

#include "RealValueSlider.h"

#include <QSlider>

#include <functional>

class ResettableSliderTrack : public QSlider, public RealValueSlider
{
    Q_OBJECT
    // Animatable, so a value set from elsewhere can glide to its place.
    Q_PROPERTY(double doubleValue READ doubleValue WRITE setDoubleValue)
public:
    explicit ResettableSliderTrack(QWidget* parent = nullptr);

    double minValue() const { return m_minValue; }
    double maxValue() const { return m_maxValue; }
    void setRange(double minValue, double maxValue);
    double doubleValue() const { return m_doubleValue; }
    // Moves the knob without sending the action.
    void setDoubleValue(double value);
    // What an arrow key moves, in the slider's units; 0: a two-hundredth of the range.
    void setKeyStep(double step);

    // What a screen reader hears as the value; none: the number.
    std::function<QString(double)> valueText;
    double realValue() const override { return m_doubleValue; }
    double realMinimum() const override { return m_minValue; }
    double realMaximum() const override { return m_maxValue; }
    double realStep() const override;
    QString shownValueText() const override;
    void moveToRealValue(double value) override;

    // Run on a double-click; none leaves a double-click without effect.
    std::function<void()> doubleClickAction;
    // From the press to the release of a single (or triple) click.
    bool isUserInteracting() const { return m_isUserInteracting; }

Q_SIGNALS:
    // Continuously while the user moves the knob, by mouse or keys.
    void action();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void showDoubleValue();
    void trackMoved(int steps);
    void applyKeyStep();

    double m_minValue = 0;
    double m_maxValue = 1;
    double m_doubleValue = 0;
    double m_keyStep = 0;
    bool m_isUserInteracting = false;
    bool m_showing = false;
};
