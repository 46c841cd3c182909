#pragma once
// The button of a compact dropdown: a capsule holding a glyph, the current choice and a chevron,
// at the leading edge of a field of fixed width. The capsule takes only what its content needs; a
// text too long for the field shrinks to its minimum scale, then is cut. Only the capsule takes
// clicks.

#include "DropdownGlyph.h"
#include "SelfDrawnText.h"

#include <QAbstractButton>

class CompactDropdownButton : public QAbstractButton, public SelfDrawnText
{
    Q_OBJECT
public:
    struct Style
    {
        double glyphPixels = 9;
        double spacing = 4;
        double minimumTextScale = 0.72;
    };

    explicit CompactDropdownButton(Style style, QWidget* parent = nullptr);

    void setGlyph(DropdownGlyph glyph, const QColor& color);
    void setCapsuleColors(const QColor& fill, const QColor& border);
    void setTextColor(const QColor& text, const QColor& chevron);
    // The field's width in points; the capsule never grows past it.
    void setFieldWidth(double width);
    // The capsule's place in the button.
    QRectF capsuleRect() const;
    // The text, the font it is drawn in once shrunk to fit, and its room.
    QString drawnText() const override { return text(); }
    QFont drawnFont() const override;
    QRectF drawnTextArea() const override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    double textRoom() const;

    Style m_style;
    DropdownGlyph m_glyph = DropdownGlyph::palette;
    QColor m_glyphColor;
    QColor m_fill;
    QColor m_border;
    QColor m_text;
    QColor m_chevron;
    double m_fieldWidth = 100;
};
