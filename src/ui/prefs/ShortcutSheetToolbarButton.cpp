/*
 * Paints a header button entirely by itself, with every measure derived from its font. The size
 * hint and the text area both build on glyphSide and glyphGap, so the room asked for and the place
 * painted into agree; a change to the layout has to reach both.
 */
#include "ShortcutSheetToolbarButton.h"

#include "PanelFonts.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

ShortcutSheetToolbarButton::ShortcutSheetToolbarButton(ShortcutSheetGlyph glyph, QWidget* parent)
    : QAbstractButton(parent)
    , m_glyph(glyph)
{
    setFont(panelFont(14, QFont::Bold));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ShortcutSheetToolbarButton::setColors(const QColor& fill, const QColor& label, const QColor& focus)
{
    m_fill = fill;
    m_label = label;
    m_focus = focus;
    update();
}

double ShortcutSheetToolbarButton::glyphSide() const
{
    // Needs a font set in pixels, since pixelSize is -1 for one set in points. At 14 pixels the
    // side is 14.7, rounded up to 15, and the gap 5.6, rounded to 6.
    return std::ceil(font().pixelSize() * 1.05);
}

double ShortcutSheetToolbarButton::glyphGap() const
{
    return std::round(font().pixelSize() * 0.4);
}

QSize ShortcutSheetToolbarButton::sizeHint() const
{
    const QFontMetricsF metrics(font());
    const double content = glyphSide() + glyphGap() + metrics.horizontalAdvance(text());
    // Rounded up, so a fraction of a pixel never costs the title its last edge.
    return {int(std::ceil(content)) + 2 * horizontalPadding,
        int(std::ceil(std::max(metrics.height(), glyphSide()))) + 2 * verticalPadding};
}

QRectF ShortcutSheetToolbarButton::drawnTextArea() const
{
    const double left = horizontalPadding + glyphSide() + glyphGap();
    // A button squeezed below its padding and glyph gets an empty text area instead of a negative
    // width.
    return {left, double(verticalPadding), std::max(0.0, width() - horizontalPadding - left),
        double(height() - 2 * verticalPadding)};
}

void ShortcutSheetToolbarButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(isDown() ? 0.78 : 1.0);
    QPainterPath shape;
    // The inset of 1 keeps the focus ring, 2 wide and centred on this edge, inside the widget.
    shape.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), cornerRadius, cornerRadius);
    painter.fillPath(shape, m_fill);
    if (hasFocus())
        painter.strokePath(shape, QPen(m_focus, 2));
    const QRectF textArea = drawnTextArea();
    const double side = glyphSide();
    paintShortcutSheetGlyph(
        painter, m_glyph, QRectF(horizontalPadding, (height() - side) / 2.0, side, side), m_label);
    painter.setPen(m_label);
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
}
