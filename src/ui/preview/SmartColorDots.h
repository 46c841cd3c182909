#pragma once
// The row of dots under the smart-colour pill: one per position of the cycle (off and the 26 pairs
// with two frames, off and the seven modes with one), the current one larger and in the accent
// colour.

#include "ColorScheme.h"

#include <QWidget>

#include <optional>

class SmartColorDots : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double progress READ progress WRITE setProgress)
public:
    explicit SmartColorDots(QWidget* parent = nullptr);

    // None highlights no dot.
    void setPositions(int count, std::optional<int> current);
    int count() const { return m_count; }
    std::optional<int> current() const { return m_current; }

    // How far the highlight has moved from the previous dot to the current one.
    double progress() const { return m_progress; }
    void setProgress(double value);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_count = 8;
    std::optional<int> m_current;
    std::optional<int> m_previous;
    double m_progress = 1;
    ColorScheme m_scheme = ColorScheme::light;
};
