#pragma once
// One adjustment row's slider: shows the row's value and reports the values the user drags it to.
// A value set from elsewhere (a reset, a preset, Auto, pasted adjustments) glides to its place; the
// rounded value the row writes back while the user drags snaps to it at once, so the knob never lags
// behind the hand. A double-click asks for a reset instead of moving the knob. Formerly
// ResettableMacSlider.

#include <QWidget>

class ResettableSliderTrack;

class ResettableSlider : public QWidget
{
    Q_OBJECT
public:
    explicit ResettableSlider(QWidget* parent = nullptr);

    double value() const { return m_value; }
    double lowerBound() const { return m_lowerBound; }
    double upperBound() const { return m_upperBound; }
    void setRange(double lowerBound, double upperBound);
    // The value the slider stands for. A knob within 1e-4 of it stays where it is; otherwise it snaps
    // there while the user drags and glides there in 0.16 s at all other times.
    void setValue(double value);
    // The name a screen reader gives the track.
    void setAccessibleLabel(const QString& name);

    ResettableSliderTrack* slider() const { return m_slider; }

Q_SIGNALS:
    // The user moved the knob to `value`, within the range and more than 1e-4 from value().
    void valueEdited(double value);
    void doubleClicked();

private:
    void sliderMoved();

    ResettableSliderTrack* m_slider;
    double m_value = 0;
    double m_lowerBound = 0;
    double m_upperBound = 1;
};
