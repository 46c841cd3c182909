/*
 * Paints a two-part toggle by hand and turns clicks and keys into mode changes. A completed click
 * and an accepted key both end in toggle(), which stores the new mode through
 * setDoubleBorderEnabled() and then emits the signal; an owner that calls the setter directly gets
 * no signal. Painting reads the stored mode and colour scheme, so whatever changes either one also
 * asks for a repaint.
 */
#include "FrameModeSwitch.h"

#include "FocusRing.h"
#include "L10n.h"
#include "PanelColors.h"
#include "PanelFonts.h"
#include "PressableAccessible.h"
#include "Retranslate.h"
#include "Theme.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr double cornerRadius = 13;
constexpr double seamHeight = 22;
constexpr double glyphDiameter = 21;

// One shape serves the clip, the border, the focus ring and the hit test, so what is drawn and
// what can be clicked agree.
QPainterPath outline(const QRectF& bounds)
{
    QPainterPath path;
    path.addRoundedRect(bounds, cornerRadius, cornerRadius);
    return path;
}

// Multiplies the alpha instead of setting it: the dark stroke at 0.1 gives a seam at 0.09.
QColor withOpacity(QColor color, double opacity)
{
    color.setAlphaF(static_cast<float>(color.alphaF() * opacity));
    return color;
}

// Two opposed arrows cut out of a disc: the frames change places.
void drawSwapGlyph(QPainter& painter, const QPointF& centre, const FrameModeSwitch::Colors& colors)
{
    const double r = glyphDiameter / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.glyphBackground);
    // The radius is 10.5, so a plate of 11.5 under a disc of 10 leaves a rim 1.5 wide that sets
    // the glyph off from the halves.
    painter.drawEllipse(centre, r + 1, r + 1);
    painter.setBrush(colors.glyph);
    painter.drawEllipse(centre, r - 0.5, r - 0.5);

    // The arrows in the plate's colour, as if punched through the disc.
    QPen cut(colors.glyphBackground, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // rgb() drops the alpha, so the arrows come out opaque even if the plate's colour is
    // translucent; otherwise the disc would show through them.
    cut.setColor(QColor(colors.glyphBackground.rgb()));
    FrameModeSwitch::paintSwapArrows(painter, centre, r, cut);
}
} // namespace

// Changes the painter's pen and brush without restoring them, so a caller sets its own before it
// draws on.
void FrameModeSwitch::paintSwapArrows(
    QPainter& painter, const QPointF& centre, double radius, const QPen& pen)
{
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Everything scales with the radius. At 10.5 a shaft reaches 5.25 to either side of the
    // centre, the arrows lie 2.94 above and below it, and each head stroke runs back 2.835 from
    // the tip.
    const double half = radius * 0.5;
    const double head = radius * 0.27;
    const double rise = radius * 0.28;
    // `direction` is 1 for right and -1 for left; it swaps tail and tip and turns the head strokes
    // so that they run back towards the tail.
    const auto arrow = [&](double y, double direction) {
        const QPointF tail(centre.x() - direction * half, centre.y() + y);
        const QPointF tip(centre.x() + direction * half, centre.y() + y);
        painter.drawLine(tail, tip);
        painter.drawLine(tip, tip + QPointF(-direction * head, -head));
        painter.drawLine(tip, tip + QPointF(-direction * head, head));
    };
    arrow(-rise, -1); // the upper arrow points left
    arrow(rise, 1);
}

FrameModeSwitch::FrameModeSwitch(QWidget* parent)
    : QWidget(parent)
{
    // A screen reader sees a button that switches the mode, as a click does; the description says
    // which mode is on.
    PressableAccessible::pressEveryWidgetOfClass(staticMetaObject, "toggle");
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover, false);
    // Clicks must not take the keyboard from a field being typed in; Tab still reaches the switch.
    setFocusPolicy(Qt::TabFocus);
    retranslateWith(this, [this] {
        setAccessibleName(L10n::t(L10nKey::frameModeA11y));
        setToolTip(L10n::t(L10nKey::frameModeTooltip));
        // The description is a translated text as well, so it has to be renewed with the language
        // and not just when the mode changes.
        describeMode();
        update();
    });
    themeWith(this, [this](const Theme& theme) {
        m_colorScheme = theme.scheme();
        update();
    });
}

void FrameModeSwitch::setDoubleBorderEnabled(bool enabled)
{
    if (enabled == m_isDoubleBorderEnabled)
        return;
    m_isDoubleBorderEnabled = enabled;
    describeMode();
    update();
}

// A screen reader hears which mode is on, as the eye sees the highlighted half.
void FrameModeSwitch::describeMode()
{
    setAccessibleDescription(L10n::t(m_isDoubleBorderEnabled ? L10nKey::doubleFrame : L10nKey::singleFrame));
}

FrameModeSwitch::Colors FrameModeSwitch::colors(ColorScheme scheme)
{
    const bool dark = scheme == ColorScheme::dark;
    Colors colors;
    colors.background
        = dark ? QColor::fromRgbF(1, 1, 1, 0.06f) : QColor::fromRgbF(0.92f, 0.93f, 0.948f, 0.9f);
    colors.stroke = dark ? QColor::fromRgbF(1, 1, 1, 0.1f) : QColor::fromRgbF(0, 0, 0, 0.09f);
    colors.seam = withOpacity(colors.stroke, 0.9);
    colors.glyph = dark ? QColor::fromRgbF(1, 1, 1, 0.92f * 0.78f) : QColor::fromRgbF(0, 0, 0, 0.92f * 0.78f);
    colors.glyphBackground = PanelColors::cardFill(scheme);
    colors.activeHalf = withOpacity(PanelColors::accent(), 0.2);
    return colors;
}

void FrameModeSwitch::paintEvent(QPaintEvent*)
{
    const Colors colors = FrameModeSwitch::colors(m_colorScheme);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    const QPainterPath shape = outline(bounds);
    // The active half is filled as a plain rectangle; the clip rounds its outer corners.
    painter.setClipPath(shape);
    painter.fillPath(shape, colors.background);

    const double halfWidth = bounds.width() / 2;
    const struct
    {
        QRectF area;
        L10nKey title;
        bool active;
    } halves[] = {
        {QRectF(0, 0, halfWidth, bounds.height()), L10nKey::singleFrame, !m_isDoubleBorderEnabled},
        {QRectF(halfWidth, 0, bounds.width() - halfWidth, bounds.height()), L10nKey::doubleFrame,
            m_isDoubleBorderEnabled},
    };
    for (const auto& half : halves) {
        if (half.active)
            painter.fillRect(half.area, colors.activeHalf);
        painter.setFont(panelFont(12, half.active ? QFont::DemiBold : QFont::Normal));
        painter.setPen(half.active ? PanelColors::primaryText(m_colorScheme)
                                   : PanelColors::secondaryText(m_colorScheme));
        // Clear of the glyph on the seam, elided rather than run under it.
        const QRectF text = half.area.adjusted(8, 7, -8, -7);
        // At a width of 220 the left text area runs from 8 to 102 and is cut to 91.5, while the
        // glyph's plate begins at 98.5. The right half mirrors this. Areas are in widget
        // coordinates, so a left edge of 0 identifies the first half.
        const QRectF clear = half.area.left() == 0 ? text.adjusted(0, 0, -glyphDiameter / 2, 0)
                                                   : text.adjusted(glyphDiameter / 2, 0, 0, 0);
        // Measured after the font is set, because the active half's heavier weight takes more room
        // and may be elided sooner.
        const QString title = painter.fontMetrics().elidedText(
            L10n::t(half.title), Qt::ElideRight, static_cast<int>(clear.width()));
        painter.drawText(clear, Qt::AlignCenter | Qt::TextSingleLine, title);
    }

    const QPointF centre = bounds.center();
    painter.fillRect(QRectF(centre.x() - 0.5, centre.y() - seamHeight / 2, 1, seamHeight), colors.seam);
    drawSwapGlyph(painter, centre, colors);

    // The border and the ring are strokes inset by half their line width, so they fit inside the
    // widget without the clip.
    painter.setClipping(false);
    painter.setPen(QPen(colors.stroke, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline(bounds.adjusted(0.5, 0.5, -0.5, -0.5)));
    if (hasFocus()) {
        constexpr double ringInset = FocusRing::lineWidth / 2;
        FocusRing::paint(painter, outline(bounds.adjusted(ringInset, ringInset, -ringInset, -ringInset)));
    }
}

void FrameModeSwitch::keyPressEvent(QKeyEvent* event)
{
    // Space and Return switch the mode as a click does.
    const int key = event->key();
    // Enter on the numeric keypad carries KeypadModifier, so that modifier alone is let through;
    // Ctrl+Space, for one, goes on to the base class. Auto-repeat is left out so that holding a
    // key down switches once instead of flipping back and forth.
    if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)
        && !(event->modifiers() & ~Qt::KeypadModifier) && !event->isAutoRepeat()) {
        event->accept();
        toggle();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Tests the rounded shape, not the rectangle: a press at (1, 1) lies in the widget but outside the
// corner's curve, and misses.
bool FrameModeSwitch::hits(const QPointF& point) const
{
    return outline(rect()).contains(point);
}

void FrameModeSwitch::mousePressEvent(QMouseEvent* event)
{
    // The press merely arms the switch and the release decides, so dragging off it before letting
    // go cancels the click.
    m_pressedInside = event->button() == Qt::LeftButton && hits(event->position());
    if (m_pressedInside)
        event->accept();
    else
        QWidget::mousePressEvent(event);
}

// Either half switches, the active one too: the whole switch is one toggle.
void FrameModeSwitch::mouseReleaseEvent(QMouseEvent* event)
{
    // Worked out before the flag is cleared below. The flag is cleared whether or not this was a
    // click, so a cancelled press cannot count towards a later release.
    const bool click = m_pressedInside && event->button() == Qt::LeftButton && hits(event->position());
    m_pressedInside = false;
    if (!click) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    toggle();
}

void FrameModeSwitch::toggle()
{
    // The mode is stored before the signal goes out, so a slot that reads isDoubleBorderEnabled()
    // sees the new one. An owner that answers by setting the same value stops at the setter's
    // equality check.
    setDoubleBorderEnabled(!m_isDoubleBorderEnabled);
    Q_EMIT doubleBorderToggled(m_isDoubleBorderEnabled);
}
