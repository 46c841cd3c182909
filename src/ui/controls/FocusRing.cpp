/*
 * Strokes the caller's path without filling it; save and restore keep the antialiasing hint from
 * leaking into later drawing.
 */
#include "FocusRing.h"

#include "PanelColors.h"

#include <QPainter>
#include <QPainterPath>

void FocusRing::paint(QPainter& painter, const QPainterPath& outline)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(outline, QPen(PanelColors::accent(), lineWidth));
    painter.restore();
}
