#include "EditorCardStyle.h"

#include "PanelColors.h"

#include <QPainter>
#include <QPainterPath>
#include <QWidget>

using PanelColors::withOpacity;

namespace {

QColor rgb(double r, double g, double b, double opacity)
{
    return QColor::fromRgbF(float(r), float(g), float(b), float(opacity));
}

// The dark grey and the pale grey of the editor's raised panels, each at the opacity it is given
// and then at the one the panel lays over that.
QColor panelFill(ColorScheme scheme, double darkOpacity, double lightOpacity)
{
    return withOpacity(
        PanelColors::cardFill(scheme), scheme == ColorScheme::dark ? darkOpacity : lightOpacity);
}

// The raised panels of the toolbar and the controls: the panel fill, an outline and a shadow below.
EditorCardStyle raisedPanel(ColorScheme scheme, double darkFill, double lightFill, double strokeOpacity,
    double darkShadow, double lightShadow, double shadowRadius, double shadowDrop)
{
    const bool dark = scheme == ColorScheme::dark;
    EditorCardStyle style;
    style.radius = 13;
    style.fill = panelFill(scheme, darkFill, lightFill);
    style.stroke = withOpacity(EditorChipColors::edge(scheme), strokeOpacity);
    style.shadow = rgb(0, 0, 0, dark ? darkShadow : lightShadow);
    style.shadowRadius = shadowRadius;
    style.shadowOffset = QPointF(0, shadowDrop);
    return style;
}

} // namespace

EditorCardStyle EditorCardStyle::toolbar(ColorScheme scheme)
{
    return raisedPanel(scheme, 0.97, 0.95, 0.45, 0.22, 0.07, 10, 4);
}

EditorCardStyle EditorCardStyle::previewCard(ColorScheme scheme)
{
    EditorCardStyle style;
    style.radius = 18;
    style.fill = rgb(0, 0, 0, scheme == ColorScheme::dark ? 0.2 : 0.06);
    style.stroke = withOpacity(EditorChipColors::edge(scheme), 0.78);
    style.shadow = Qt::transparent;
    return style;
}

EditorCardStyle EditorCardStyle::controlsCard(ColorScheme scheme)
{
    return raisedPanel(scheme, 0.96, 0.94, 0.55, 0.14, 0.05, 8, 3);
}

void EditorCardStyle::paintSurface(QPainter& painter, const QRectF& bounds) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.fillPath(shape, fill);
    painter.strokePath(shape, QPen(stroke, 1));
    painter.restore();
}

void EditorCardStyle::paintShadow(QPainter& painter, const QRectF& bounds) const
{
    if (shadow.alpha() == 0 || shadowRadius <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Rings that grow fainter outwards stand in for the blur; together they add up to about the
    // shadow's own opacity under the card.
    const int rings = int(shadowRadius);
    const QRectF base = bounds.translated(shadowOffset);
    for (int ring = rings; ring >= 1; --ring) {
        const double weight = 1.0 - double(ring) / (rings + 1);
        painter.setBrush(withOpacity(shadow, weight * weight * 2.0 / rings));
        painter.drawRoundedRect(base.adjusted(-ring, -ring, ring, ring), radius + ring, radius + ring);
    }
    painter.restore();
}

namespace EditorChipColors {

QColor fill(ColorScheme scheme)
{
    return scheme == ColorScheme::dark ? rgb(1, 1, 1, 0.06) : rgb(0.92, 0.93, 0.948, 0.9);
}

QColor edge(ColorScheme scheme)
{
    return scheme == ColorScheme::dark ? rgb(1, 1, 1, 0.16) : rgb(0, 0, 0, 0.14);
}

} // namespace EditorChipColors

void setTextColor(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

void paintEditorCardShadows(
    QPainter& painter, const QWidget* host, const QList<QPair<const QWidget*, EditorCardStyle>>& cards)
{
    for (const auto& [card, style] : cards) {
        if (!card || !card->isVisibleTo(host))
            continue;
        const QRectF bounds(card->mapTo(host, QPoint(0, 0)), QSizeF(card->size()));
        style.paintShadow(painter, bounds);
    }
}
