#pragma once
// A button of the preview's source controls: a glyph before a short white title on a dark
// translucent capsule. A title too long for the room it is given shrinks to 84 % before it is cut
// short. The title is also its tooltip and its name for a screen reader.

#include "PreviewGlyph.h"
#include "SelfDrawnText.h"

#include <QAbstractButton>

class PreviewSourceButton : public QAbstractButton, public SelfDrawnText
{
    Q_OBJECT
public:
    PreviewSourceButton(PreviewGlyph glyph, QWidget* parent = nullptr);

    void setTitle(const QString& title);

    QSize sizeHint() const override;
    // Room for the glyph and the title at its smallest.
    QSize minimumSizeHint() const override;

    QString drawnText() const override { return text(); }
    QFont drawnFont() const override;
    QRectF drawnTextArea() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont titleFont(double scale = 1) const;

    PreviewGlyph m_glyph;
};
