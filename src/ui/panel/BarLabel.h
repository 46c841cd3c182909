#pragma once
// One line of text for the bars, optionally after a glyph. When the row is short of width the text
// first shrinks down to its minimum scale and only then ends in an ellipsis; it never wraps. A
// screen reader reads the whole text.

#include "BarGlyphs.h"
#include "SelfDrawnText.h"

#include <QLabel>

#include <optional>

// The share of its type size a text of `widthAtFullSize` keeps in `availableWidth`: 1 when it
// fits, never below `minimumScale` (a narrower width is then met by truncating).
double fittedTextScale(double availableWidth, double widthAtFullSize, double minimumScale);

class BarLabel : public QLabel, public SelfDrawnText
{
    Q_OBJECT
public:
    explicit BarLabel(QWidget* parent = nullptr);

    void setColor(const QColor& color);
    void setGlyph(BarGlyph glyph, double glyphPixels);
    // 1 (the default) truncates at once; the product's name shrinks to 0.82 first.
    void setMinimumScale(double scale);
    void setLeadingPadding(int pixels);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The text as it is painted at the current width, for tests that check nothing is cut off.
    QString shownText() const;
    double shownScale() const;

    QString drawnText() const override { return text(); }
    QFont drawnFont() const override { return scaledFont(shownScale()); }
    QRectF drawnTextArea() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double textWidth(double scale) const;
    double glyphWidth() const;
    QFont scaledFont(double scale) const;

    QColor m_color = Qt::black;
    std::optional<BarGlyph> m_glyph;
    double m_glyphPixels = 0;
    double m_minimumScale = 1;
    int m_leadingPadding = 0;
};
