/*
 * Draws vector glyphs scaled to the box they get, and wraps them in a fixed-size button or a
 * passive icon. paintGlyph() is static and takes what it needs as arguments, so a glyph can be
 * painted without a button; paintEvent() feeds it the button's own colour and adds the pressed and
 * focused looks. Construction also registers an accessibility factory, which tells icons from
 * buttons by a property the constructor sets.
 */
#include "PrefsGlyphButton.h"

#include "HiddenAccessible.h"
#include "PanelColors.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr char decorativeProperty[] = "tessalineDecorativeGlyph";

// An icon beside a caption says nothing the caption does not: a screen reader passes over it.
QAccessibleInterface* decorativeGlyphFactory(const QString& className, QObject* object)
{
    if (object && object->isWidgetType() && className == QLatin1String("PrefsGlyphButton")
        && object->property(decorativeProperty).toBool())
        return new HiddenAccessible(static_cast<QWidget*>(object));
    // Null leaves the object to the other factories and to Qt's own default.
    return nullptr;
}

} // namespace

PrefsGlyphButton::PrefsGlyphButton(Glyph glyph, int side, bool clickable, QWidget* parent)
    : QAbstractButton(parent)
    , m_glyph(glyph)
    , m_side(side)
{
    // A static initialiser runs once per process, so the factory is installed with the first
    // button and not again for each later one.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(&decorativeGlyphFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    // Set before anything asks for the button's accessible interface, which is made only once.
    setProperty(decorativeProperty, !clickable);
    setFixedSize(side, side);
    if (clickable) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
    } else {
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

void PrefsGlyphButton::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void PrefsGlyphButton::paintGlyph(QPainter& painter, Glyph glyph, const QRectF& area, const QColor& color)
{
    const double side = std::min(area.width(), area.height());
    // A centred square keeps the glyph round in an oblong area: 30 by 20 gives a box 20 wide,
    // starting 5 from the left.
    const QRectF box(area.center().x() - side / 2, area.center().y() - side / 2, side, side);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    switch (glyph) {
    case Glyph::closeCircle: {
        QPainterPath disc;
        disc.addEllipse(box);
        // The cross is cut out of the disc, so the card shows through it.
        const double arm = side * 0.17;
        const QPointF c = box.center();
        QPainterPath cross;
        QPainterPathStroker stroker;
        stroker.setWidth(side * 0.12);
        stroker.setCapStyle(Qt::RoundCap);
        QPainterPath lines;
        lines.moveTo(c + QPointF(-arm, -arm));
        lines.lineTo(c + QPointF(arm, arm));
        lines.moveTo(c + QPointF(arm, -arm));
        lines.lineTo(c + QPointF(-arm, arm));
        // Bare lines enclose no area to subtract, so they are first widened into an outline; at
        // side 20 the arms reach 3.4 each way and are 2.4 thick.
        cross = stroker.createStroke(lines);
        painter.fillPath(disc.subtracted(cross), color);
        break;
    }
    case Glyph::globe: {
        const double line = std::max(1.0, side * 0.085);
        // Half the pen lies outside the ellipse it draws, so the ring is inset by that half to
        // stay in the box.
        const QRectF ring = box.adjusted(line / 2, line / 2, -line / 2, -line / 2);
        painter.setPen(QPen(color, line));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(ring);
        painter.drawEllipse(
            QRectF(ring.center().x() - ring.width() * 0.22, ring.top(), ring.width() * 0.44, ring.height()));
        painter.drawLine(QPointF(ring.left(), ring.center().y()), QPointF(ring.right(), ring.center().y()));
        // The two parallels are shorter chords of the ring, a quarter of the height from each pole.
        const double offset = ring.height() * 0.25;
        // Half a chord at 0.25 from the centre of a circle of width 1 is sqrt(0.25 - 0.0625),
        // about 0.433; the factor 0.98 ends it just inside the ring. A ring 20 wide gives about
        // 8.5 to each side.
        const double half = std::sqrt(std::max(0.0, 0.25 - 0.0625)) * ring.width() * 0.98;
        for (double y : {ring.center().y() - offset, ring.center().y() + offset})
            painter.drawLine(QPointF(ring.center().x() - half, y), QPointF(ring.center().x() + half, y));
        break;
    }
    case Glyph::power: {
        const double line = std::max(1.2, side * 0.11);
        // The top and bottom insets add up to two pen widths, as the side ones do, so the ring
        // stays a circle and sits 0.3 of a pen width lower.
        const QRectF ring = box.adjusted(line, line * 1.3, -line, -line * 0.7);
        QPen pen(color, line);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // Qt's angles run counter-clockwise from three o'clock in sixteenths of a degree.
        painter.drawArc(ring, (90 + 40) * 16, (360 - 80) * 16);
        // The arc starts at 130 degrees and sweeps 280 to end at 50, which leaves an 80 degree gap
        // centred on twelve o'clock for this bar.
        painter.drawLine(
            QPointF(box.center().x(), box.top() + line / 2), QPointF(box.center().x(), ring.center().y()));
        break;
    }
    }
    painter.restore();
}

void PrefsGlyphButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Until setColor() gives a valid colour, the palette's text colour stands in.
    QColor color = m_color.isValid() ? m_color : palette().color(QPalette::WindowText);
    if (isDown())
        color.setAlphaF(color.alphaF() * 0.6f);
    paintGlyph(painter, m_glyph, QRectF(rect()), color);
    if (hasFocus()) {
        // paintGlyph() restored the painter, so the antialiasing it turned on is gone by now.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(PanelColors::accent(), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75));
    }
}
