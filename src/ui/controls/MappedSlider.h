#pragma once
// A horizontal slider whose handle's place on the track is a mapping of the value it edits, the
// common ground of the look sliders. It writes the value on every movement the user makes and shows
// values set from elsewhere (a number field beside it, a preset) without writing them back.

#include <QWidget>

#include <functional>

class QSlider;

class MappedSlider : public QWidget
{
    Q_OBJECT
public:
    double value() const { return m_value; }
    // Shows a value set from elsewhere. The value this slider wrote last leaves the handle where
    // the user put it, so a rounded value fed back never pulls the handle from under the pointer.
    void setValue(double value);
    // Where the handle sits, 0...1 of the track.
    double position() const;
    // Moves the handle as the user would, writing the mapped value.
    void moveTo(double position);
    // The name a screen reader gives the track: the row's caption, which only the caller knows.
    void setAccessibleLabel(const QString& name);

Q_SIGNALS:
    // On every movement by the user that changes the value.
    void valueEdited(double value);

protected:
    struct Mapping
    {
        std::function<double(double)> toPosition; // value -> 0...1 (beyond: the track's end)
        std::function<double(double)> toValue; // 0...1 -> value
    };
    // `keyStep` is the arrow keys' step as a share of the track.
    MappedSlider(Mapping mapping, double keyStep, QWidget* parent);

    bool event(QEvent* event) override;

private:
    void showPosition(double position);
    void trackMoved(int steps);

    Mapping m_mapping;
    QSlider* m_track;
    double m_value = 0;
    bool m_showing = false;
};
