/*
 * Sizes and paints a dropdown's button from its text, style and field width. textRoom gives the
 * width left for text, drawnFont shrinks the font towards it, and capsuleRect measures the text in
 * that font; painting, the text's area and hit testing take their bounds from the capsule. None of
 * this is cached, so a new text changes the capsule without changing the widget's fixed size.
 */
#include "CompactDropdownButton.h"

#include "PanelFonts.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

constexpr double textPixels = 12;
constexpr double chevronPixels = 8;
constexpr double insetX = 6;
constexpr double insetY = 5;
constexpr double radius = 9;

QFont textFont(double scale = 1)
{
    return panelFont(textPixels * scale, QFont::Medium);
}

} // namespace

CompactDropdownButton::CompactDropdownButton(Style style, QWidget* parent)
    : QAbstractButton(parent)
    , m_style(style)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(sizeHint());
}

void CompactDropdownButton::setGlyph(DropdownGlyph glyph, const QColor& color)
{
    m_glyph = glyph;
    m_glyphColor = color;
    update();
}

void CompactDropdownButton::setCapsuleColors(const QColor& fill, const QColor& border)
{
    m_fill = fill;
    m_border = border;
    update();
}

void CompactDropdownButton::setTextColor(const QColor& text, const QColor& chevron)
{
    m_text = text;
    m_chevron = chevron;
    update();
}

void CompactDropdownButton::setFieldWidth(double width)
{
    m_fieldWidth = width;
    setFixedSize(sizeHint());
    update();
}

QSize CompactDropdownButton::sizeHint() const
{
    // Measured with the unshrunk font, so the height stays the same when a long text is scaled
    // down.
    const double line = std::max(QFontMetricsF(textFont()).height(), m_style.glyphPixels);
    return QSize(int(std::lround(m_fieldWidth)), int(std::ceil(line + 2 * insetY)));
}

double CompactDropdownButton::textRoom() const
{
    // With the default style and a field of 100 this is 100 - 12 - 9 - 8 - 8 = 63. A very narrow
    // field can make it negative.
    return m_fieldWidth - 2 * insetX - m_style.glyphPixels - chevronPixels - 2 * m_style.spacing;
}

QFont CompactDropdownButton::drawnFont() const
{
    const double natural = QFontMetricsF(textFont()).horizontalAdvance(text());
    const double room = textRoom();
    // The second test catches an empty text, whose zero width must not reach the division below.
    if (natural <= room || natural <= 0)
        return textFont();
    // With room for 63, a text 70 wide is drawn at 0.9. One 100 wide would need 0.63, so it stops
    // at the default minimum of 0.72 and is cut instead.
    return textFont(std::max(m_style.minimumTextScale, room / natural));
}

QRectF CompactDropdownButton::drawnTextArea() const
{
    // Works inwards from both capsule ends. A text 40.3 wide gives a default capsule of 37 + 41 =
    // 78, and 78 - 6 - 8 - 4 - 19 leaves the same 41 here.
    const double left = insetX + m_style.glyphPixels + m_style.spacing;
    const QRectF capsule = capsuleRect();
    return QRectF(left, 0, capsule.right() - insetX - chevronPixels - m_style.spacing - left, height());
}

QRectF CompactDropdownButton::capsuleRect() const
{
    const QFontMetricsF metrics(drawnFont());
    const double textWidth
        = metrics.horizontalAdvance(metrics.elidedText(text(), Qt::ElideRight, textRoom()));
    // Rounding the text up could push the capsule past the field, so the field's width caps it.
    const double width = std::min(m_fieldWidth,
        2 * insetX + m_style.glyphPixels + chevronPixels + 2 * m_style.spacing + std::ceil(textWidth));
    return QRectF(0, 0, width, height());
}

bool CompactDropdownButton::hitButton(const QPoint& pos) const
{
    return capsuleRect().contains(pos);
}

void CompactDropdownButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF capsule = capsuleRect();
    painter.setPen(QPen(m_border, 1));
    painter.setBrush(m_fill);
    // The pen is centred on its path; half a pixel inwards keeps the whole border inside the
    // widget.
    painter.drawRoundedRect(capsule.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(capsule.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
    }

    const double midY = capsule.center().y();
    double x = capsule.left() + insetX;
    paintDropdownGlyph(painter, m_glyph,
        QRectF(x, midY - m_style.glyphPixels / 2, m_style.glyphPixels, m_style.glyphPixels), m_glyphColor);
    const QRectF textArea = drawnTextArea();
    painter.setFont(drawnFont());
    painter.setPen(m_text);
    // The extra half pixel keeps a text that just fits from being cut over a rounding difference.
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetricsF(drawnFont()).elidedText(text(), Qt::ElideRight, textArea.width() + 0.5));
    paintDropdownGlyph(painter, DropdownGlyph::chevronDown,
        QRectF(
            capsule.right() - insetX - chevronPixels, midY - chevronPixels / 2, chevronPixels, chevronPixels),
        m_chevron);
}
