/*
 * Draws a round button with a gear or a clear cross, built as vector paths so that it scales to
 * any glyph size. The setters store colours and measures, sizeHint() derives a square from the
 * measures, and paintEvent() layers disc, ring, glyph and focus ring in that order. Clicking and
 * the pressed state come from QAbstractButton.
 */
#include "DropzoneGlyphButton.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// Eight square-ended teeth round a ring with a round hole, filled as one even-odd path.
QPainterPath gearPath(const QRectF& area)
{
    const QPointF centre = area.center();
    const double outer = area.width() / 2;
    const double body = outer * 0.74;
    const double hole = outer * 0.32;
    constexpr int teeth = 8;
    QPainterPath path;
    // Even steps are teeth and odd ones gaps, 22.5 degrees each. Step 0 runs from -11.25 to 11.25
    // degrees, which centres the first tooth on the right; the lines between steps form the
    // teeth's sides.
    for (int index = 0; index < teeth * 2; ++index) {
        // Each tooth and each gap spans the same angle; the tooth's outer corners sit on `outer`.
        const double start = (index - 0.5) * M_PI / teeth;
        const double end = (index + 0.5) * M_PI / teeth;
        const double radius = index % 2 == 0 ? outer : body;
        const QPointF a = centre + QPointF(std::cos(start), std::sin(start)) * radius;
        const QPointF b = centre + QPointF(std::cos(end), std::sin(end)) * radius;
        if (index == 0)
            path.moveTo(a);
        else
            path.lineTo(a);
        path.lineTo(b);
    }
    path.closeSubpath();
    path.addEllipse(centre, hole, hole);
    path.setFillRule(Qt::OddEvenFill);
    return path;
}

QPainterPath clearCirclePath(const QRectF& area)
{
    QPainterPath disc;
    disc.addEllipse(area);
    // For an area 20 wide, each arm reaches 4 from the centre along both axes and the stroke is
    // 2.6 thick.
    const double arm = area.width() * 0.2;
    const QPointF centre = area.center();
    QPainterPath cross;
    cross.moveTo(centre + QPointF(-arm, -arm));
    cross.lineTo(centre + QPointF(arm, arm));
    cross.moveTo(centre + QPointF(arm, -arm));
    cross.lineTo(centre + QPointF(-arm, arm));
    QPainterPathStroker stroker;
    stroker.setWidth(area.width() * 0.13);
    stroker.setCapStyle(Qt::RoundCap);
    // The cross is cut out of the disc rather than painted on it, so whatever lies behind shows
    // through and no second colour is needed.
    return disc.subtracted(stroker.createStroke(cross));
}

} // namespace

DropzoneGlyphButton::DropzoneGlyphButton(Glyph glyph, QWidget* parent)
    : QAbstractButton(parent)
    , m_glyph(glyph)
{
    setCursor(Qt::PointingHandCursor);
    // Reachable with the Tab key, while a click leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
}

void DropzoneGlyphButton::setColors(const QColor& glyph, const QColor& disc, const QColor& ring)
{
    m_glyphColor = glyph;
    m_disc = disc;
    m_ring = ring;
    update();
}

void DropzoneGlyphButton::setGlyphMetrics(double glyphSide, double padding)
{
    m_glyphSide = glyphSide;
    m_padding = padding;
    updateGeometry();
    update();
}

QSize DropzoneGlyphButton::sizeHint() const
{
    // A 13 px glyph with 4 px of padding gives 21; fractions round up so that the glyph keeps its
    // padding.
    const int side = int(std::ceil(m_glyphSide + 2 * m_padding));
    return {side, side};
}

void DropzoneGlyphButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the centre of the 1 px ring in the middle of the outermost pixels,
    // so it is neither clipped nor blurred over two.
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // An invalid colour, which is what a default QColor is, leaves out the disc; the ring works
    // the same way.
    if (m_disc.isValid()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_disc);
        painter.drawEllipse(bounds);
    }
    if (m_ring.isValid()) {
        painter.setPen(QPen(m_ring, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(bounds);
    }
    const QRectF glyphArea(QPointF(0, 0), QSizeF(m_glyphSide, m_glyphSide));
    QRectF area = glyphArea;
    area.moveCenter(QRectF(rect()).center());
    painter.setPen(Qt::NoPen);
    painter.setBrush(isDown() ? m_glyphColor.darker(130) : m_glyphColor);
    painter.drawPath(m_glyph == Glyph::gear ? gearPath(area) : clearCirclePath(area));
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1.5));
        painter.setBrush(Qt::NoBrush);
        // Inset further so that the 1.5 px line stays inside the widget, covering 0.25 to 1.75 px
        // from its edge.
        painter.drawEllipse(bounds.adjusted(0.5, 0.5, -0.5, -0.5));
    }
}
