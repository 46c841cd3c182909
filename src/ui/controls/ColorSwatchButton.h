#pragma once
// The drawn swatch of a colour well: a rounded plate with the colour inset in it. A press reports
// a click at once; there is no pressed look. Tab reaches it, and Space or Return clicks it.

#include "ColorScheme.h"

#include <QColor>
#include <QWidget>

class ColorSwatchButton : public QWidget
{
    Q_OBJECT
public:
    explicit ColorSwatchButton(QWidget* parent = nullptr);

    QColor swatchColor() const { return m_swatchColor; }
    void setSwatchColor(const QColor& color);

    // The plate's fill and outline in each scheme.
    static QColor plateFill(ColorScheme scheme);
    static QColor plateStroke(ColorScheme scheme);
    // The line around a swatch of that colour on the plate: none (transparent) when the colour
    // stands out from the plate by itself.
    static QColor swatchEdge(const QColor& swatch, ColorScheme scheme);

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QColor m_swatchColor = Qt::white;
    ColorScheme m_colorScheme = ColorScheme::light;
};
