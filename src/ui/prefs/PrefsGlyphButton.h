#pragma once
// A small drawn symbol: as a button (the sheet's close and clear buttons) or, taking no clicks and
// no focus, as the icon beside a caption (the globe of the language menu, the power sign of launch
// at login). Drawn in the colour it is given, at any size.

#include <QAbstractButton>
#include <QColor>

class QPainter;

class PrefsGlyphButton : public QAbstractButton
{
    Q_OBJECT
public:
    enum class Glyph {
        closeCircle, // a filled disc with a cross cut out of it
        globe, // a globe with its equator, two parallels and a meridian
        power, // the power sign: a broken ring with a bar through its gap
    };

    // `side` is the glyph's width and height in pixels; `clickable` false makes it a plain icon.
    PrefsGlyphButton(Glyph glyph, int side, bool clickable, QWidget* parent = nullptr);

    Glyph glyph() const { return m_glyph; }
    void setColor(const QColor& color);

    static void paintGlyph(QPainter& painter, Glyph glyph, const QRectF& area, const QColor& color);

    QSize sizeHint() const override { return {m_side, m_side}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const Glyph m_glyph;
    const int m_side;
    QColor m_color;
};
