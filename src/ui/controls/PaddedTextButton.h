#pragma once
// A button that paints one line of its text itself, inside fixed padding: as wide as its text needs
// and as tall as one line, each measured in fractional pixels and rounded up, so the text is never
// a pixel short. Subclasses paint the shape around it and draw the text into drawnTextArea().

#include "SelfDrawnText.h"

#include <QAbstractButton>

class PaddedTextButton : public QAbstractButton, public SelfDrawnText
{
public:
    PaddedTextButton(int horizontalPadding, int verticalPadding, QWidget* parent = nullptr);

    QSize sizeHint() const override;

    QString drawnText() const override { return text(); }
    QFont drawnFont() const override { return font(); }
    QRectF drawnTextArea() const override;

private:
    int m_horizontalPadding;
    int m_verticalPadding;
};
