/*
 * Draws a button made of a glyph, a title or both on a rounded shape, and a plain view for a glyph
 * alone. Glyphs are functions that receive a painter, an area and a colour, so the widgets need
 * not know what they draw. sizeHint and paintEvent measure the row in the same way and must be
 * changed together, or titles would be cut short or sit in surplus space. Setters that affect the
 * measured size call updateGeometry, while those that affect only the look just repaint.
 */
#include "EditorLabelButton.h"

#include "HiddenAccessible.h"
#include "PanelColors.h"

#include <QAccessible>
#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

using PanelColors::withOpacity;

namespace {

// A glyph beside a title says nothing the title does not.
QAccessibleInterface* glyphViewAccessible(const QString& className, QObject* object)
{
    // Qt offers each widget class to the installed factories; returning null for other classes
    // leaves them to the remaining factories.
    if (object && object->isWidgetType() && className == QLatin1String("EditorGlyphView"))
        return new HiddenAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

GlyphPainter symbolGlyphPainter(SymbolGlyph glyph)
{
    // The glyph is captured by value, so the returned painter can outlive this call.
    return [glyph](QPainter& painter, const QRectF& area, const QColor& color) {
        paintSymbolGlyph(painter, glyph, area, color);
    };
}

EditorGlyphView::EditorGlyphView(GlyphPainter glyph, int side, QWidget* parent)
    : QWidget(parent)
    , m_glyph(std::move(glyph))
{
    // A function-local static runs its initialiser once, so the first view installs the factory
    // for all later ones.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(&glyphViewAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setFixedSize(side, side);
    // Clicks on the glyph go to the widget beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void EditorGlyphView::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void EditorGlyphView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_glyph)
        m_glyph(painter, QRectF(rect()), m_color);
}

EditorLabelButton::EditorLabelButton(GlyphPainter glyph, double glyphSide, QWidget* parent)
    : QAbstractButton(parent)
    , m_glyph(std::move(glyph))
    , m_glyphSide(glyphSide)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void EditorLabelButton::setGlyph(GlyphPainter glyph)
{
    m_glyph = std::move(glyph);
    // Gaining or losing a glyph changes the width, so the layout has to ask for the size again.
    updateGeometry();
    update();
}

void EditorLabelButton::setGlyphSpacing(double spacing)
{
    m_glyphSpacing = spacing;
    updateGeometry();
}

void EditorLabelButton::setLook(const Look& look)
{
    m_look = look;
    update();
}

void EditorLabelButton::setPadding(int horizontal, int vertical)
{
    m_horizontalPadding = horizontal;
    m_verticalPadding = vertical;
    updateGeometry();
}

void EditorLabelButton::setGlyphSide(GlyphSide side)
{
    m_glyphSideOfTitle = side;
    // Swapping the order leaves the total size as it was, so a repaint is enough.
    update();
}

EditorLabelButton::Look EditorLabelButton::borderedLook(ColorScheme scheme)
{
    Look look;
    look.fill = PanelColors::primaryText(scheme, 0.08);
    look.pressedFill = PanelColors::primaryText(scheme, 0.18);
    look.stroke = PanelColors::primaryText(scheme, 0.18);
    look.text = PanelColors::primaryText(scheme);
    look.radius = 5;
    return look;
}

void EditorLabelButton::setReveal(double reveal)
{
    m_reveal = reveal;
    update();
}

QSize EditorLabelButton::sizeHint() const
{
    const QFontMetricsF metrics(font());
    const double titleWidth = text().isEmpty() ? 0 : metrics.horizontalAdvance(text());
    const double glyphWidth = m_glyph ? m_glyphSide : 0;
    // The gap counts only between a title and a glyph. A title of 40.3, a glyph of 12, a gap of 4
    // and a padding of 8 give 57 + 16 = 73.
    const double between = titleWidth > 0 && glyphWidth > 0 ? m_glyphSpacing : 0;
    const double height = std::max(text().isEmpty() ? 0.0 : metrics.height(), glyphWidth);
    return {int(std::ceil(titleWidth + glyphWidth + between)) + 2 * m_horizontalPadding,
        int(std::ceil(height)) + 2 * m_verticalPadding};
}

void EditorLabelButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QAbstractButton::changeEvent(event);
}

void EditorLabelButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The two factors multiply: a disabled button at reveal 0.5 is drawn at 0.225.
    painter.setOpacity((isEnabled() ? 1.0 : 0.45) * std::clamp(m_reveal, 0.0, 1.0));
    // While partly revealed the content is shifted right, by up to half the width: at 80 wide and
    // reveal 0.25 by 30. Only the drawing moves; the widget's geometry stays.
    if (m_reveal < 1)
        painter.translate((1 - m_reveal) * width() / 2, 0);

    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // A negative radius asks for a capsule, with ends rounded by half the height.
    const double radius = m_look.radius < 0 ? bounds.height() / 2 : m_look.radius;
    QPainterPath shape;
    shape.addRoundedRect(bounds, radius, radius);
    // A look without a valid pressed fill keeps its normal fill while the button is down.
    painter.fillPath(shape, isDown() && m_look.pressedFill.isValid() ? m_look.pressedFill : m_look.fill);
    // The focus ring takes the place of the look's own outline, so the two are not drawn over each
    // other.
    if (hasFocus())
        painter.strokePath(shape, QPen(withOpacity(PanelColors::accent(), 0.9), 1.5));
    else if (m_look.stroke.alpha() > 0)
        painter.strokePath(shape, QPen(m_look.stroke, 1));

    const QFontMetricsF metrics(font());
    const double titleWidth = text().isEmpty() ? 0 : metrics.horizontalAdvance(text());
    const double glyphWidth = m_glyph ? m_glyphSide : 0;
    const double between = titleWidth > 0 && glyphWidth > 0 ? m_glyphSpacing : 0;
    // When space is short the title gives way, not the glyph. At width 60 and padding 8 the row is
    // capped at 44; with a glyph of 12 and a gap of 4 the title gets 28 and is elided.
    const double rowWidth = std::min(titleWidth + glyphWidth + between, width() - 2.0 * m_horizontalPadding);
    double x = (width() - rowWidth) / 2;
    const double centreY = height() / 2.0;
    // Draws at x and then moves x past the glyph and the gap, so the title that follows starts in
    // the right place. Callers check m_glyph first, because calling an empty std::function throws.
    const auto drawGlyph = [&] {
        m_glyph(painter, QRectF(x, centreY - m_glyphSide / 2, m_glyphSide, m_glyphSide), m_look.text);
        x += glyphWidth + between;
    };
    if (m_glyph && m_glyphSideOfTitle == GlyphSide::leading)
        drawGlyph();
    if (titleWidth > 0) {
        const double room = std::max(0.0, rowWidth - glyphWidth - between);
        painter.setFont(font());
        painter.setPen(m_look.text);
        painter.drawText(QRectF(x, 0, room, height()), Qt::AlignVCenter | Qt::AlignLeft,
            metrics.elidedText(text(), Qt::ElideRight, room));
        // Advances by the room given to the title, so a trailing glyph follows the elided text
        // instead of its full length.
        x += room + between;
    }
    if (m_glyph && m_glyphSideOfTitle == GlyphSide::trailing)
        drawGlyph();
}
