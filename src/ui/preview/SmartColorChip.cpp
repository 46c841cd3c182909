/*
 * Paints a colour disc and turns pointer and keyboard input into two signals. A click, by mouse or
 * Space, arrives through clicked at tap(); a hold or its keyboard equivalent arrives at
 * runSecondAction(), which falls back to tap() while there is one frame. Both routes start a flash
 * through setFlash(), whose end is scheduled on the shared clock, and followFlashes() animates the
 * disc size from the two flash flags. The animations write discScale and ringOpacity, and
 * paintEvent() reads them together with the flags.
 */
#include "SmartColorChip.h"

#include "Animations.h"
#include "BorderColorCoding.h"
#include "Clock.h"
#include "L10n.h"
#include "PanelColors.h"
#include "Retranslate.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr double discDiameter = 20;
constexpr double flashAnimationSeconds = 0.14;
constexpr double ringAnimationSeconds = 0.18;

} // namespace

SmartColorChip::SmartColorChip(const QColor& color, L10nKey tooltipKey, QWidget* parent)
    : QAbstractButton(parent)
    , m_color(color)
    , m_tooltipKey(tooltipKey)
{
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Space clicks as the pointer does; Shift+Space and Shift+Return do what a hold does.
    connect(this, &QAbstractButton::clicked, this, &SmartColorChip::tap);
    offerToAssistiveTechnology(staticMetaObject);
    retranslateWith(this, [this] { retranslate(); });
}

// Also run when the colour changes, because the accessible description is its hex value.
void SmartColorChip::retranslate()
{
    const QString name = L10n::t(m_tooltipKey);
    setToolTip(name);
    setAccessibleName(name);
    const RGBTriple rgb = BorderColorCoding::rgbComponents(m_color);
    setAccessibleDescription(BorderColorCoding::hex(rgb.red, rgb.green, rgb.blue));
}

void SmartColorChip::setColor(const QColor& color)
{
    if (m_color == color)
        return;
    m_color = color;
    retranslate();
    update();
}

void SmartColorChip::setTooltipKey(L10nKey key)
{
    if (m_tooltipKey == key)
        return;
    m_tooltipKey = key;
    retranslate();
}

void SmartColorChip::setAutoActive(bool active)
{
    if (m_autoActive == active)
        return;
    m_autoActive = active;
    Animations::animate(
        this, "ringOpacity", active ? 1.0 : 0.0, ringAnimationSeconds, Animations::easeInOut());
    // The outline depends on m_autoActive itself and not on the animated opacity, so it needs a
    // repaint at once.
    update();
}

void SmartColorChip::setDiscScale(double scale)
{
    m_discScale = scale;
    update();
}

void SmartColorChip::setRingOpacity(double opacity)
{
    m_ringOpacity = opacity;
    update();
}

void SmartColorChip::mousePressEvent(QMouseEvent* event)
{
    QAbstractButton::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    m_hold.press(event->position());
}

void SmartColorChip::mouseMoveEvent(QMouseEvent* event)
{
    m_hold.move(event->position());
    QAbstractButton::mouseMoveEvent(event);
}

void SmartColorChip::mouseReleaseEvent(QMouseEvent* event)
{
    // release() stands first in the condition so that the recognizer hears of every release. After
    // a hold the base handler is skipped, since it would emit clicked and run tap() on top of
    // runSecondAction().
    if (m_hold.release() && event->button() == Qt::LeftButton) {
        // The hold has acted already; its release is no click.
        setDown(false);
        event->accept();
        return;
    }
    QAbstractButton::mouseReleaseEvent(event);
}

void SmartColorChip::tap()
{
    setFlash(true, true);
    Q_EMIT tapped();
}

void SmartColorChip::keyPressEvent(QKeyEvent* event)
{
    if (!takeSecondActionKey(*event))
        QAbstractButton::keyPressEvent(event);
}

void SmartColorChip::runSecondAction()
{
    if (!m_doubleBorderEnabled) {
        tap();
        return;
    }
    setFlash(false, true);
    Q_EMIT longPressed();
}

// Switching off returns before scheduling, or each end would schedule another. With clicks at 0
// and 0.1 seconds the flash ends at 0.22, and the second end at 0.32 finds it already off.
void SmartColorChip::setFlash(bool primary, bool on)
{
    (primary ? m_flash : m_flashSecondary) = on;
    followFlashes();
    if (!on)
        return;
    // Every flash schedules its own end and none cancels an earlier one: the first end to come
    // ends the flash.
    Clock::shared().schedule(seconds(primary ? flashSeconds : secondaryFlashSeconds), this,
        [this, primary] { setFlash(primary, false); });
}

void SmartColorChip::followFlashes()
{
    // The primary flash wins when both are on. Its 1.18 takes the radius from 10 to 11.8, still
    // inside the chip's half side of 12.
    const double target = m_flash ? flashScale : m_flashSecondary ? secondaryFlashScale : 1.0;
    Animations::animate(this, "discScale", target, flashAnimationSeconds, Animations::easeInOut());
    update();
}

void SmartColorChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();

    if (m_ringOpacity > 0) {
        QColor ring = PanelColors::accent();
        ring.setAlphaF(float(ring.alphaF() * m_ringOpacity));
        painter.setPen(QPen(ring, 2));
        painter.setBrush(Qt::NoBrush);
        // With a 2-pixel pen the ring covers radii 10 to 12: it starts at the resting disc's edge
        // and ends at the chip's.
        painter.drawEllipse(centre, side / 2.0 - 1, side / 2.0 - 1);
    }

    const double radius = discDiameter / 2 * m_discScale;
    // A soft shadow a pixel under the disc, as two faint widening discs.
    painter.setPen(Qt::NoPen);
    for (double spread : {1.5, 0.75}) {
        painter.setBrush(QColor::fromRgbF(0, 0, 0, 0.11f));
        painter.drawEllipse(centre + QPointF(0, 1), radius + spread * 0.5, radius + spread * 0.5);
    }
    painter.setBrush(m_color);
    painter.drawEllipse(centre, radius, radius);

    const bool flashing = m_flash || m_flashSecondary;
    // A flash outlines the disc strongly even on an active chip; without one, the ring stands in
    // for the outline there.
    const double outlineOpacity = flashing ? 0.95 : m_autoActive ? 0.0 : 0.28;
    if (outlineOpacity > 0) {
        const double width = flashing ? 2 : 1;
        painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, float(outlineOpacity)), width));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(centre, radius - width / 2, radius - width / 2);
    }
    if (hasFocus()) {
        painter.setPen(QPen(PanelColors::accent(), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(centre, side / 2.0 - 0.5, side / 2.0 - 0.5);
    }
}
