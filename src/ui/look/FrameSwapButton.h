#pragma once
// The round button between the two frame rows that makes the frames change places: a disc with two
// opposed arrows. It fades and shrinks toward its top edge as it goes away.

#include "ColorScheme.h"

#include <QAbstractButton>

class FrameSwapButton : public QAbstractButton
{
    Q_OBJECT
    Q_PROPERTY(double reveal READ reveal WRITE setReveal)

public:
    static constexpr int width = 34;
    static constexpr int height = 28;
    static constexpr double glyphDiameter = 22;
    static constexpr double hiddenScale = 0.92;

    explicit FrameSwapButton(QWidget* parent = nullptr);

    // 1 shown, 0 gone: its opacity, and its scale from 0.92 up.
    double reveal() const { return m_reveal; }
    void setReveal(double reveal);

    QSize sizeHint() const override { return {width, height}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ColorScheme m_colorScheme = ColorScheme::light;
    double m_reveal = 0;
};
