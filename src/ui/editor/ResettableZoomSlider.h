#pragma once
// The preview card's zoom slider: a continuous slider over a range of effective scales whose
// double-click runs an action (fit <-> 100 %) instead of moving the knob. It follows the value it
// is given and reports the user's moves, clamped into the range; differences of 0.0001 or less are
// neither shown nor reported.

#include <QSlider>

#include <functional>

class ResettableZoomSlider : public QSlider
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

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    static constexpr int steps = 10000;
    void positionChanged(int position);
    int positionFor(double value) const;

    double m_lower = 0;
    double m_upper = 1;
    double m_value = 0;
    bool m_settingPosition = false;
};
