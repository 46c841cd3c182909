#pragma once
// How the editor screen's cards and chips look in each appearance: the rounded panels of the
// toolbar, the preview and the controls, and the small filled-and-outlined shapes of its chips.
// Cards paint their own fill and outline; their soft shadows reach past their edges, so whoever
// holds a card paints its shadow underneath it.

#include "ColorScheme.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>

class QPainter;
class QWidget;

struct EditorCardStyle
{
    double radius = 13;
    QColor fill;
    QColor stroke;
    QColor shadow; // transparent: none
    double shadowRadius = 0;
    QPointF shadowOffset;

    static EditorCardStyle toolbar(ColorScheme scheme);
    static EditorCardStyle previewCard(ColorScheme scheme);
    static EditorCardStyle controlsCard(ColorScheme scheme);

    // The card's rounded fill with its one-point outline inside `bounds`.
    void paintSurface(QPainter& painter, const QRectF& bounds) const;
    // The shadow of a card whose bounds are `bounds`, fading out over the shadow's radius.
    void paintShadow(QPainter& painter, const QRectF& bounds) const;
};

namespace EditorChipColors {

// The fill of the editor's small chips and capsules while they are not highlighted.
QColor fill(ColorScheme scheme);
// Their edge, before the opacity each shape applies to it.
QColor edge(ColorScheme scheme);

} // namespace EditorChipColors

// A label's text colour, through its palette.
void setTextColor(QWidget* widget, const QColor& color);

// Paints the shadows of the visible `cards` (children of `host`, at any depth) in `host`'s
// coordinates; `host` calls it from its paint event before its children draw.
void paintEditorCardShadows(
    QPainter& painter, const QWidget* host, const QList<QPair<const QWidget*, EditorCardStyle>>& cards);
