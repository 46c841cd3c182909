#pragma once
// The small round buttons of the immediate drop zone: the settings gear on its own disc, and the
// filled circle with a cross that clears one save setting. Our own drawings, in given colours.

#include <QAbstractButton>
#include <QColor>

class DropzoneGlyphButton : public QAbstractButton
{
    Q_OBJECT
public:
    enum class Glyph { gear, clearCircle };

    DropzoneGlyphButton(Glyph glyph, QWidget* parent = nullptr);

    // `disc` and `ring` draw behind the glyph; an invalid colour draws nothing there.
    void setColors(const QColor& glyph, const QColor& disc = {}, const QColor& ring = {});
    // The glyph's side and the room around it.
    void setGlyphMetrics(double glyphSide, double padding);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Glyph m_glyph;
    QColor m_glyphColor;
    QColor m_disc;
    QColor m_ring;
    double m_glyphSide = 12;
    double m_padding = 0;
};
