#pragma once
// A widget that draws its own line of text instead of leaving it to QLabel or the style says what it
// draws, in which font and in how much room, so a check can tell whether the whole text shows. The
// widget paints from the same three answers, so what is checked is what is painted.

#include <QFont>
#include <QRectF>
#include <QString>

class SelfDrawnText
{
public:
    virtual ~SelfDrawnText() = default;

    // The whole text, before any ellipsis the widget adds for want of room.
    virtual QString drawnText() const = 0;
    // The font the text is drawn in at the widget's current size.
    virtual QFont drawnFont() const = 0;
    // The room the text is given, in the widget's coordinates.
    virtual QRectF drawnTextArea() const = 0;
};
