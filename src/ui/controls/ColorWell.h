#pragma once
// The colour well of a frame row: a swatch that opens the shared colour panel and takes the colours
// picked there, unless a pick is too close to the current colour to be a change. Formerly
// NSColorWellPicker.

#include "ColorScheme.h"
#include "ScheduledStep.h"

#include <QColor>
#include <QWidget>

#include <optional>

class ColorSwatchButton;

class ColorWell : public QWidget
{
    Q_OBJECT
public:
    explicit ColorWell(const QColor& color, QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    // A change from the owner: the swatch shows it, nothing is reported.
    void setColor(const QColor& color);
    // What a screen reader calls the well and its swatch, where "Color" alone would not say which
    // of several wells it is.
    void setSpokenName(const QString& name, const QString& description);

    // Gives the shared panel to this well, set to its colour, and announces it; does nothing while
    // the well is in no shown window.
    void openColorPanel();
    // A colour from the panel: taken and reported unless it is no change (see colorToApply).
    void applyPickedColor(const QColor& picked);

    // What a pick writes: none when it maps back to the current colour or lies within one 8-bit
    // step of it in every channel, else the pick as a frame colour.
    static std::optional<QColor> colorToApply(const QColor& picked, const QColor& current);
    // Equal as sRGB: red, green and blue each closer than 0.0005.
    static bool colorsEqual(const QColor& a, const QColor& b);

    QSize sizeHint() const override { return {44, 24}; }

Q_SIGNALS:
    // The user picked `color` in the panel.
    void colorPicked(const QColor& color);

private:
    QColor m_color;
    ColorSwatchButton* m_button;
    bool m_suppressPanelEvents = false;
    ScheduledStep m_endSuppression;
};
