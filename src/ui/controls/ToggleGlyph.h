#pragma once
// What the drawn toggle glyphs share: a square centred in whatever area they are given, the label
// colour they are stroked in, and a widget that shows one of them at its caller's size.

#include "ColorScheme.h"

#include <QColor>
#include <QRectF>
#include <QWidget>

class QPainter;

namespace ToggleGlyph {

// The largest square that fits `area`, centred in it.
QRectF centredSquare(const QRectF& area);
// The desktop's label colour: white on dark, black on light, at 85 % opacity.
QColor labelColor(ColorScheme scheme);
// `color` with its opacity multiplied by `opacity`.
QColor withOpacity(QColor color, double opacity);

} // namespace ToggleGlyph

// A glyph as a widget; a subclass draws into the area it is given. It draws in the colour scheme
// its owner passes, so it follows the panel's appearance rather than the widget palette.
class ToggleGlyphWidget : public QWidget
{
    Q_OBJECT
public:
    void setColorScheme(ColorScheme scheme);
    ColorScheme colorScheme() const { return m_colorScheme; }
    QSize sizeHint() const override { return {14, 14}; }

protected:
    ToggleGlyphWidget(ColorScheme scheme, QWidget* parent);
    virtual void paintGlyph(QPainter& painter, const QRectF& area) const = 0;
    void paintEvent(QPaintEvent* event) override;

private:
    ColorScheme m_colorScheme;
};
