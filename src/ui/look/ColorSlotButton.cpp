#include "ColorSlotButton.h"

#include "Animations.h"
#include "BorderColorCoding.h"
#include "Clock.h"
#include "FocusRing.h"
#include "PanelColors.h"
#include "SlotMarkText.h"
#include "Theme.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace {

constexpr double discInset = 3;
constexpr double ringChangeSeconds = 0.18;
constexpr double flashChangeSeconds = 0.16;

QColor withAlpha(const QColor& color, double alpha)
{
    QColor c = color;
    c.setAlphaF(static_cast<float>(alpha));
    return c;
}

} // namespace

ColorSlotButton::ColorSlotButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setFixedSize(sizeHint());
    // Clicks must not take the keyboard from a field being typed in; Tab still reaches the slots.
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QAbstractButton::clicked, this, &ColorSlotButton::tapped);
    offerToAssistiveTechnology(staticMetaObject);
    setCursor(Qt::PointingHandCursor);
    const Ring initial = ring(false, false, m_colorScheme);
    m_ringFill = initial.fill;
    m_ringStroke = initial.stroke;
    m_ringLineWidth = initial.lineWidth;
    themeWith(this, [this](const Theme& theme) {
        if (theme.scheme() == m_colorScheme)
            return;
        m_colorScheme = theme.scheme();
        // A new appearance is not a change of the slot: the ring takes its colours at once.
        const Ring target = ring(m_isActive, m_isModified, m_colorScheme);
        setRingFill(target.fill);
        setRingStroke(target.stroke);
        setRingLineWidth(target.lineWidth);
    });
}

ColorSlotButton::Ring ColorSlotButton::ring(bool isActive, bool isModified, ColorScheme scheme)
{
    const double marked = 1.4;
    if (isActive)
        return {withAlpha(PanelColors::standardGreen(), 0.15), withAlpha(PanelColors::standardGreen(), 0.6),
            marked};
    if (isModified)
        return {
            withAlpha(PanelColors::standardRed(), 0.11), withAlpha(PanelColors::standardRed(), 0.5), marked};
    if (scheme == ColorScheme::dark)
        return {QColor::fromRgbF(1, 1, 1, 0.06f), QColor::fromRgbF(1, 1, 1, 0.10f), 0.6};
    return {QColor::fromRgbF(0.92f, 0.93f, 0.948f, 0.9f), QColor::fromRgbF(0, 0, 0, 0.09f), 0.6};
}

QColor ColorSlotButton::usualDiscEdge()
{
    return QColor::fromRgbF(0, 0, 0, 0.24f);
}

QColor ColorSlotButton::discEdge(const QColor& disc, const QColor& ringFill, ColorScheme scheme)
{
    // What the disc is seen against: the ring's tint on the frame row's card.
    const QColor around = PanelColors::composited(ringFill, PanelColors::cardFill(scheme));
    return PanelColors::swatchEdge(disc, around, usualDiscEdge());
}

void ColorSlotButton::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    nameForScreenReader();
    update();
}

void ColorSlotButton::setMarks(bool isActive, bool isModified)
{
    if (isActive == m_isActive && isModified == m_isModified)
        return;
    m_isActive = isActive;
    m_isModified = isModified;
    nameForScreenReader();
    moveRing();
}

void ColorSlotButton::setTooltipText(const QString& text)
{
    setToolTip(text);
    // The first line names the slot and the last is its colour, both in the name; the hint between
    // them is the description, so the name stays short.
    const QStringList lines = text.split(QLatin1Char('\n'));
    setAccessibleDescription(
        lines.size() < 3 ? QString() : lines.mid(1, lines.size() - 2).join(QLatin1Char(' ')));
}

void ColorSlotButton::setSlotName(const QString& name)
{
    m_slotName = name;
    nameForScreenReader();
}

void ColorSlotButton::nameForScreenReader()
{
    const RGBTriple rgb = BorderColorCoding::rgbComponents(m_color);
    const QString named
        = m_slotName + QStringLiteral(", ") + BorderColorCoding::hex(rgb.red, rgb.green, rgb.blue);
    setAccessibleName(SlotMarkText::withMarks(named, m_isActive, m_isModified));
}

void ColorSlotButton::moveRing()
{
    const Ring target = ring(m_isActive, m_isModified, m_colorScheme);
    const QEasingCurve curve = Animations::easeInOut();
    Animations::animate(this, "ringFill", target.fill, ringChangeSeconds, curve);
    Animations::animate(this, "ringStroke", target.stroke, ringChangeSeconds, curve);
    Animations::animate(this, "ringLineWidth", target.lineWidth, ringChangeSeconds, curve);
}

void ColorSlotButton::setRingFill(const QColor& color)
{
    m_ringFill = color;
    update();
}

void ColorSlotButton::setRingStroke(const QColor& color)
{
    m_ringStroke = color;
    update();
}

void ColorSlotButton::setRingLineWidth(double width)
{
    m_ringLineWidth = width;
    update();
}

void ColorSlotButton::setFlashAmount(double amount)
{
    m_flashAmount = amount;
    update();
}

void ColorSlotButton::setFlash(bool on)
{
    m_flash = on;
    Animations::animate(this, "flashAmount", on ? 1.0 : 0.0, flashChangeSeconds, Animations::easeInOut());
}

void ColorSlotButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    const double scale = 1 + (flashScale - 1) * m_flashAmount;
    painter.translate(centre);
    painter.scale(scale, scale);
    painter.translate(-centre);

    const QRectF ringRect(centre.x() - side / 2.0, centre.y() - side / 2.0, side, side);
    const double inset = m_ringLineWidth / 2;
    painter.setPen(QPen(m_ringStroke, m_ringLineWidth));
    painter.setBrush(m_ringFill);
    painter.drawEllipse(ringRect.adjusted(inset, inset, -inset, -inset));

    // The disc turns white while the flash shows, blending as the flash comes and goes.
    const QColor disc = m_color;
    QColor shown = disc;
    if (m_flashAmount > 0) {
        const double t = m_flashAmount;
        shown = QColor::fromRgbF(static_cast<float>(disc.redF() + (1 - disc.redF()) * t),
            static_cast<float>(disc.greenF() + (1 - disc.greenF()) * t),
            static_cast<float>(disc.blueF() + (1 - disc.blueF()) * t));
    }
    const QColor edge = discEdge(shown, m_ringFill, m_colorScheme);
    const QRectF discArea = ringRect.adjusted(discInset, discInset, -discInset, -discInset);
    if (edge == usualDiscEdge()) {
        painter.setPen(QPen(edge, 0.7));
        painter.setBrush(shown);
        painter.drawEllipse(discArea);
    } else {
        // A whole pixel on the ring, just outside the disc, where the edge must carry it alone.
        painter.setPen(Qt::NoPen);
        painter.setBrush(shown);
        painter.drawEllipse(discArea);
        painter.setPen(QPen(edge, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(discArea.adjusted(-0.5, -0.5, 0.5, 0.5));
    }

    // Around the state ring, in the margin left for the flash, so both marks stay readable.
    if (hasFocus()) {
        const double radius = side / 2.0 + margin - FocusRing::lineWidth / 2;
        QPainterPath ring;
        ring.addEllipse(centre, radius, radius);
        FocusRing::paint(painter, ring);
    }
}

void ColorSlotButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractButton::mousePressEvent(event);
        return;
    }
    event->accept();
    m_longPress.press(event->position());
}

void ColorSlotButton::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_longPress.isPressed()) {
        QAbstractButton::mouseMoveEvent(event);
        return;
    }
    m_longPress.move(event->position());
}

void ColorSlotButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_longPress.isPressed()) {
        QAbstractButton::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    // A press that became a long press has done its work; only a plain click applies the slot.
    if (!m_longPress.release() && rect().contains(event->position().toPoint()))
        Q_EMIT tapped();
}

void ColorSlotButton::keyPressEvent(QKeyEvent* event)
{
    if (!takeSecondActionKey(*event))
        QAbstractButton::keyPressEvent(event);
}

void ColorSlotButton::runSecondAction()
{
    setFlash(true);
    Q_EMIT longPressed();
    // Not tied to a later press: a second long press within the flash still ends with the first.
    QPointer<ColorSlotButton> self(this);
    Clock::shared().schedule(seconds(flashSeconds), this, [self] {
        if (self)
            self->setFlash(false);
    });
}
