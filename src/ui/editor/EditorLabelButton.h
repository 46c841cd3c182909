#pragma once
// The editor screen's buttons that show a short title beside a small drawing of ours: the bordered
// small buttons (Copy, Paste, 1:1, Fit, reset), the coloured Cancel and Done and the capsules of
// the comparison and the black-and-white preset. One row of glyph and title, centred in padding,
// over a rounded shape whose colours the owner gives for each appearance and state.

#include "ColorScheme.h"
#include "SymbolGlyph.h"

#include <QAbstractButton>
#include <QColor>

#include <functional>

// Draws one of our glyphs into the square it is given, in the colour it is given.
using GlyphPainter = std::function<void(QPainter&, const QRectF&, const QColor&)>;
GlyphPainter symbolGlyphPainter(SymbolGlyph glyph);

// A drawing and nothing else, for a title row or a placeholder; a screen reader passes over it.
class EditorGlyphView : public QWidget
{
    Q_OBJECT
public:
    EditorGlyphView(GlyphPainter glyph, int side, QWidget* parent = nullptr);
    void setColor(const QColor& color);
    QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    GlyphPainter m_glyph;
    QColor m_color;
};

class EditorLabelButton : public QAbstractButton
{
    Q_OBJECT
    // How far the button has come in: 1 in place, 0 faded out and half its width towards its
    // trailing edge.
    Q_PROPERTY(double reveal READ reveal WRITE setReveal)
public:
    enum class GlyphSide { leading, trailing };
    struct Look
    {
        QColor fill;
        QColor pressedFill;
        QColor stroke; // transparent: no outline
        QColor text;
        double radius = 5; // below 0: a capsule
    };

    // No glyph is a title alone; no title a glyph alone.
    EditorLabelButton(GlyphPainter glyph, double glyphSide, QWidget* parent = nullptr);

    void setGlyph(GlyphPainter glyph);
    void setLook(const Look& look);
    Look look() const { return m_look; }
    void setPadding(int horizontal, int vertical);
    void setGlyphSide(GlyphSide side);
    // Between the glyph and the title; 4 unless set.
    void setGlyphSpacing(double spacing);
    // The bordered small button of the editor in `scheme`: a faint rounded field with an outline.
    static Look borderedLook(ColorScheme scheme);

    double reveal() const { return m_reveal; }
    void setReveal(double reveal);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    GlyphPainter m_glyph;
    double m_glyphSide;
    Look m_look;
    int m_horizontalPadding = 8;
    int m_verticalPadding = 3;
    GlyphSide m_glyphSideOfTitle = GlyphSide::leading;
    double m_reveal = 1;
    double m_glyphSpacing = 4;
};
