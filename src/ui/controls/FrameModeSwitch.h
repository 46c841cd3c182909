#pragma once
// The two-half switch between one frame and two nested frames. Both choices stand side by side, the
// active one highlighted, with a swap glyph on the seam; a click anywhere on it switches.

#include "ColorScheme.h"

#include <QColor>
#include <QWidget>

class QPainter;
class QPen;

class FrameModeSwitch : public QWidget
{
    Q_OBJECT
public:
    explicit FrameModeSwitch(QWidget* parent = nullptr);

    bool isDoubleBorderEnabled() const { return m_isDoubleBorderEnabled; }
    // The owner's value; shown, not reported.
    void setDoubleBorderEnabled(bool enabled);
    // Asks for the other mode, as a click does (a screen reader's press comes here).
    Q_INVOKABLE void toggle();

    // What the switch is drawn with in each scheme.
    struct Colors
    {
        QColor background;
        QColor stroke;
        QColor seam;
        QColor glyph;
        QColor glyphBackground;
        QColor activeHalf;
    };
    static Colors colors(ColorScheme scheme);
    // The glyph's two opposed arrows, the upper pointing left, in a disc of `radius` around
    // `centre`; the frame swap button draws the same.
    static void paintSwapArrows(QPainter& painter, const QPointF& centre, double radius, const QPen& pen);

    static constexpr int height = 34;
    QSize sizeHint() const override { return {220, height}; }
    QSize minimumSizeHint() const override { return {120, height}; }

Q_SIGNALS:
    // A click asks for the other mode.
    void doubleBorderToggled(bool enabled);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool hits(const QPointF& point) const;
    void describeMode();

    bool m_isDoubleBorderEnabled = false;
    bool m_pressedInside = false;
    ColorScheme m_colorScheme = ColorScheme::light;
};
