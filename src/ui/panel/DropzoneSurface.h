#pragma once
// What both drop zones draw and place alike: the rounded, dash-bordered surface and the hint
// centred on it.

#include "DropAndSaveContent.h"

#include <QPainterPath>
#include <QRect>

class QKeyEvent;
class QPainter;
class QWidget;

namespace DropzoneSurface {

QPainterPath shape(const QRectF& bounds);
// The fill, then the 6-on-6-off border inside the bounds.
void paint(QPainter& painter, const QRectF& bounds, const DropAndSaveContent::ZoneColors& colors);
// The ring of a zone that has the keyboard focus, just inside its border.
void paintFocusRing(QPainter& painter, const QRectF& bounds);
// Space, Return or Enter without a modifier and not held, which act on a focused zone as a click:
// the event is accepted and true returned.
bool takePressKey(QKeyEvent& event);
// The hint over the whole zone but for room at the sides; it centres its lines itself.
void centreHint(QWidget* hint, const QRect& bounds);
// How tall the hint's wrapped lines are in a zone of that width.
int hintHeight(const QWidget* hint, int zoneWidth);

} // namespace DropzoneSurface
