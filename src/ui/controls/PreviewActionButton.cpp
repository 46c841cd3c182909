/*
 * Paints a capsule button whose size, click area and drawing all derive from one rectangle.
 * capsuleRect() takes the shadow's margins off the widget, and sizeHint() adds the same margins
 * around the measured title, so the two must change together. Enter and leave events flip
 * m_hovering, which the next paint turns into a wider, darker shadow and a slightly more
 * transparent fill.
 */
#include "PreviewActionButton.h"

#include "PanelColors.h"
#include "PanelFonts.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr double titlePixels = 12;
// At 12 pixels this allows a title to shrink to 9.84.
constexpr double minimumTitleScale = 0.82;
constexpr int horizontalPadding = 11;
constexpr int verticalPadding = 6;
constexpr int minimumCapsuleWidth = 86;

QFont titleFont(double scale = 1)
{
    return panelFont(titlePixels * scale, QFont::DemiBold);
}

} // namespace

PreviewActionButton::PreviewActionButton(const QString& title, const QColor& fill, QWidget* parent)
    : QAbstractButton(parent)
    , m_fill(fill)
{
    setText(title); // the screen reader's name as well
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::ArrowCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void PreviewActionButton::setFill(const QColor& fill)
{
    m_fill = fill;
    update();
}

QRect PreviewActionButton::capsuleRect() const
{
    return rect().marginsRemoved(shadowMargins);
}

QRectF PreviewActionButton::drawnTextArea() const
{
    return QRectF(capsuleRect()).adjusted(horizontalPadding, 0, -horizontalPadding, 0);
}

QFont PreviewActionButton::drawnFont() const
{
    // sizeHint() measures the title at full size, so a button given the width it asks for has room
    // for it unshrunk.
    return fittedPanelFont(text(), titlePixels, QFont::DemiBold, drawnTextArea().width(), minimumTitleScale);
}

QSize PreviewActionButton::sizeHint() const
{
    const QFontMetricsF metrics(titleFont());
    // Rounded up so that a fraction of a pixel does not cut the title. A title 70.3 wide gives 71
    // + 22 = 93; one of up to 64 gets the minimum of 86.
    const int width = std::max(
        minimumCapsuleWidth, int(std::ceil(metrics.horizontalAdvance(text()))) + 2 * horizontalPadding);
    const int height = int(std::ceil(metrics.height())) + 2 * verticalPadding;
    return QSize(width, height).grownBy(shadowMargins);
}

bool PreviewActionButton::hitButton(const QPoint& pos) const
{
    // Clicks on the shadow do not count, though it lies inside the widget.
    return capsuleRect().contains(pos);
}

void PreviewActionButton::enterEvent(QEnterEvent* event)
{
    m_hovering = true;
    update();
    QAbstractButton::enterEvent(event);
}

void PreviewActionButton::leaveEvent(QEvent* event)
{
    m_hovering = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void PreviewActionButton::changeEvent(QEvent* event)
{
    // The size hint depends on the measured title, so the layout has to ask for it again.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::FontChange)
        updateGeometry();
    QAbstractButton::changeEvent(event);
}

void PreviewActionButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF capsule = capsuleRect();
    const double radius = capsule.height() / 2;

    // The shadow as a few widening capsules of faint black: a blur the size of a button costs
    // more than the button, and at these radii the steps do not show.
    const int blur = m_hovering ? 6 : 2;
    const double opacity = m_hovering ? 0.25 : 0.12;
    painter.setPen(Qt::NoPen);
    // The capsules overlap, so the shade builds up towards the button: six layers of about 0.042
    // come to roughly 0.23 at its edge, and a pixel further out is covered by fewer of them.
    for (int step = blur; step >= 1; --step) {
        const QRectF ring = capsule.translated(0, 1).adjusted(-step, -step, step, step);
        painter.setBrush(QColor::fromRgbF(0, 0, 0, float(opacity / blur)));
        painter.drawRoundedRect(ring, radius + step, radius + step);
    }

    QColor fill = m_fill;
    // Scales the colour's own alpha on a copy, so a translucent fill stays in proportion and
    // m_fill is unchanged.
    if (m_hovering)
        fill.setAlphaF(fill.alphaF() * 0.9f);
    painter.setBrush(fill);
    painter.drawRoundedRect(capsule, radius, radius);

    // One line; a title too long for the capsule shrinks to 82 % before it is cut short.
    const QRectF textArea = drawnTextArea();
    const QFont font = drawnFont();
    painter.setFont(font);
    painter.setPen(Qt::white);
    const QString shown = QFontMetricsF(font).elidedText(text(), Qt::ElideRight, textArea.width());
    painter.drawText(textArea, Qt::AlignCenter | Qt::TextSingleLine, shown);
    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(PanelColors::accent(), 1.5));
        // A pen is centred on its path. Moving the path in by half of the 1.5 width keeps the ring
        // within the capsule, and the radius shrinks by as much to stay parallel to the edge.
        painter.drawRoundedRect(capsule.adjusted(0.75, 0.75, -0.75, -0.75), radius - 0.75, radius - 0.75);
    }
}
