/*
 * Draws a rounded button from the style, texts and colours its owner hands over, and works out
 * where its title goes. The title's font and area are derived from the current width whenever they
 * are asked for and are not stored, so a setter only has to request a repaint, and a new layout
 * where the size hint can change. The glyph and the caption are placed from the title's area,
 * which therefore has to be known first.
 */
#include "DropdownChip.h"

#include "PanelFonts.h"
#include "PressableAccessible.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

constexpr double captionPixels = 8;
constexpr double captionSpacing = 2;

} // namespace

DropdownChip::DropdownChip(Style style, QWidget* parent)
    : QAbstractButton(parent)
    , m_style(style)
{
    // A screen reader presses the chip as a click does; its check mark is the owner's setting.
    PressableAccessible::pressEveryWidgetOfClass(staticMetaObject, "click");
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setCheckable(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void DropdownChip::setGlyph(std::optional<DropdownGlyph> glyph)
{
    m_glyph = glyph;
    updateGeometry();
    update();
}

void DropdownChip::setCaption(const QString& caption)
{
    m_caption = caption;
    updateGeometry();
    update();
}

void DropdownChip::setColors(const Colors& colors)
{
    m_colors = colors;
    update();
}

// A click leaves the checked state alone, so it has to be set here. The colours do not follow by
// themselves: the owner calls setColors afterwards to show the new state.
void DropdownChip::setActive(bool active)
{
    m_active = active;
    setChecked(active);
    update();
}

QFont DropdownChip::captionFont() const
{
    return panelFont(captionPixels, QFont::Medium);
}

double DropdownChip::contentWidth(const QFont& font) const
{
    double width = QFontMetricsF(font).horizontalAdvance(text());
    if (m_glyph)
        width += m_style.glyphPixels + m_style.spacing;
    return width;
}

QFont DropdownChip::drawnFont() const
{
    const QFont natural = panelFont(m_style.titlePixels, QFont::DemiBold);
    const double room = width() - 2 * m_style.horizontalInset;
    const double needed = contentWidth(natural);
    // A title of 11 pixels with room 60 and need 80 is scaled by 0.75 to 8.25; with a
    // minimumTitleScale of 0.9 it stops at 9.9 and paintEvent cuts the rest. Returning early for a
    // need of zero keeps the division below defined.
    if (needed <= room || needed <= 0 || m_style.minimumTitleScale >= 1)
        return natural;
    return panelFont(
        m_style.titlePixels * std::max(m_style.minimumTitleScale, room / needed), QFont::DemiBold);
}

QRectF DropdownChip::drawnTextArea() const
{
    QRectF area = QRectF(rect()).adjusted(m_style.horizontalInset, 0, -m_style.horizontalInset, 0);
    if (m_glyph) {
        // The glyph and the title stay centred as one row; the title keeps what the glyph leaves.
        const double lead = m_style.glyphPixels + m_style.spacing;
        const double textWidth
            = std::min(area.width() - lead, QFontMetricsF(drawnFont()).horizontalAdvance(text()));
        // In a chip 120 wide with inset 6, lead 15 and text 45, the row of 60 starts at 30 and the
        // title at 45. A row too long to centre starts at the inset.
        area.setLeft(std::max(area.left(), width() / 2.0 - (lead + textWidth) / 2) + lead);
    }
    if (!m_caption.isEmpty()) {
        const double titleHeight = QFontMetricsF(drawnFont()).height();
        const double block = titleHeight + captionSpacing + QFontMetricsF(captionFont()).height();
        // With height 40, title 13 and caption 10, the block of 25 starts at 7.5 and the caption
        // at 22.5.
        area.setTop((height() - block) / 2);
        area.setHeight(titleHeight);
    }
    return area;
}

QSize DropdownChip::sizeHint() const
{
    const QFont natural = panelFont(m_style.titlePixels, QFont::DemiBold);
    double height = QFontMetricsF(natural).height();
    if (!m_caption.isEmpty())
        height += captionSpacing + QFontMetricsF(captionFont()).height();
    const double width = std::ceil(contentWidth(natural) + 2 * m_style.horizontalInset);
    return QSize(int(width), int(std::ceil(std::max(m_style.minimumHeight, height + 8))));
}

QSize DropdownChip::minimumSizeHint() const
{
    // The small width lets a layout squeeze the chip below its title's width; the height stays
    // fixed.
    return QSize(10, sizeHint().height());
}

void DropdownChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_colors.border, 1));
    painter.setBrush(m_colors.fill);
    // A pen one pixel wide is centred on its path, so half a pixel of inset keeps the border
    // inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.drawRoundedRect(box, m_style.radius, m_style.radius);
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), m_style.radius - 1, m_style.radius - 1);
    }

    const QFont font = drawnFont();
    const QRectF area = drawnTextArea();
    const QFontMetricsF metrics(font);
    // The half pixel of slack keeps rounding from cutting a title that just fits.
    const QString shown = metrics.elidedText(text(), Qt::ElideRight, area.width() + 0.5);
    painter.setFont(font);
    painter.setPen(m_colors.text);
    if (m_glyph) {
        const double midY = area.center().y();
        paintDropdownGlyph(painter, *m_glyph,
            QRectF(area.left() - m_style.spacing - m_style.glyphPixels, midY - m_style.glyphPixels / 2,
                m_style.glyphPixels, m_style.glyphPixels),
            m_colors.text);
        painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, shown);
    } else {
        painter.drawText(area, Qt::AlignCenter, shown);
    }
    if (!m_caption.isEmpty()) {
        painter.setFont(captionFont());
        painter.setPen(m_colors.caption);
        const QRectF captionArea(
            area.left(), area.bottom() + captionSpacing, area.width(), QFontMetricsF(captionFont()).height());
        painter.drawText(captionArea, Qt::AlignCenter,
            QFontMetricsF(captionFont()).elidedText(m_caption, Qt::ElideRight, captionArea.width() + 0.5));
    }
}
