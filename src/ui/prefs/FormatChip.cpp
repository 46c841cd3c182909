/*
 * Draws a checkable chip from its checked, pressed and focus states and the theme's scheme. Its
 * owner sets the checked state through setSelected; a click alone leaves it unchanged. Painting
 * asks drawnFont for a title font that fits the current text area, while minimumSizeHint lets a
 * layout squeeze the chip to the width at which that shrinking is needed.
 */
#include "FormatChip.h"

#include "PanelColors.h"
#include "PanelFonts.h"
#include "PrefsTile.h"
#include "Theme.h"

#include <QPainter>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

namespace {
constexpr int horizontalPadding = 10;
constexpr int verticalPadding = 6;
constexpr double titlePixels = 11;
constexpr double smallestScale = 0.85;
constexpr double radius = 10;
} // namespace

FormatChip::FormatChip(QWidget* parent)
    : PaddedTextButton(horizontalPadding, verticalPadding, parent)
{
    setFont(panelFont(titlePixels, QFont::DemiBold));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCheckable(true);
    themeWith(this, [this](const Theme& theme) {
        m_colorScheme = theme.scheme();
        update();
    });
}

// Blocked signals keep toggled from firing, so showing the owner's value cannot be taken for a
// user's choice.
void FormatChip::setSelected(bool selected)
{
    // Checked, so a screen reader tells the chosen chip from the others.
    const QSignalBlocker blocker(this);
    setChecked(selected);
    update();
}

QFont FormatChip::drawnFont() const
{
    // Shrunk just enough to fit, never below the smallest scale.
    const double room = drawnTextArea().width();
    const double needed = QFontMetricsF(font()).horizontalAdvance(text());
    // An empty title has no advance, so returning here also avoids dividing by zero below.
    if (needed <= room || needed <= 0)
        return font();
    QFont shrunk = font();
    shrunk.setPixelSize(0);
    // Rounded down to whole pixels: a ratio of 0.95 gives 10.45, so 10; a ratio of 0.5 is held at
    // 0.85 and gives 9.35, so 9.
    shrunk.setPixelSize(int(std::floor(titlePixels * std::max(smallestScale, room / needed))));
    shrunk.setLetterSpacing(QFont::PercentageSpacing, 97);
    return shrunk;
}

QSize FormatChip::minimumSizeHint() const
{
    // Narrow enough to share a row with four others once the title has shrunk.
    const QSize natural = sizeHint();
    return {int(std::ceil(natural.width() * smallestScale)), natural.height()};
}

void FormatChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards, a one-pixel stroke covers whole pixels and is not cut at the edge.
    const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (isChecked()) {
        QColor fill = PanelColors::accent();
        fill.setAlphaF(0.22f);
        QColor stroke = PanelColors::accent();
        stroke.setAlphaF(0.55f);
        painter.setPen(QPen(stroke, 1));
        painter.setBrush(fill);
        painter.drawRoundedRect(shape, radius, radius);
    } else {
        PrefsTile::paintTile(painter, QRectF(rect()), PrefsTile::Kind::inset, m_colorScheme);
    }
    QColor textColor = PanelColors::primaryText(m_colorScheme);
    if (isDown())
        textColor.setAlphaF(textColor.alphaF() * 0.7f);
    painter.setPen(textColor);
    painter.setFont(drawnFont());
    painter.drawText(drawnTextArea(), Qt::AlignCenter | Qt::TextSingleLine, text());
    if (hasFocus()) {
        // The checked branch leaves its fill in the brush; without this the focus ring would tint
        // the chip twice.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(PanelColors::accent(), 1.5));
        painter.drawRoundedRect(shape, radius, radius);
    }
}
