#pragma once
// A small on/off control of the options row: a drawn glyph on a rounded chip that shows the accent
// while on. The corner toggles carry a check box before their glyph; the shadow toggle is a plain
// button whose chip stays filled while off. A click only asks to be flipped: the owner writes the
// setting and shows the result with setOn, so the chip never runs ahead of the look.

#include "ColorScheme.h"

#include <QAbstractButton>

#include <functional>

class LookToggleChip : public QAbstractButton
{
    Q_OBJECT
public:
    enum class Kind { checkBox, plainButton };
    using GlyphPainter = std::function<void(QPainter&, const QRectF&, ColorScheme)>;

    static constexpr double chipRadius = 7;

    LookToggleChip(Kind kind, GlyphPainter glyph, double glyphSide, QWidget* parent = nullptr);

    bool isOn() const { return m_on; }
    void setOn(bool on);

    QColor chipFill() const;
    QColor chipOutline() const;
    // Where a check-box chip draws its box.
    QRectF checkBoxRect() const;
    Kind kind() const { return m_kind; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    // The user asked for the other state.
    void flipRequested(bool to);

protected:
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override;

private:
    QRectF glyphRect() const;

    const Kind m_kind;
    const GlyphPainter m_glyph;
    const double m_glyphSide;
    ColorScheme m_colorScheme = ColorScheme::light;
    bool m_on = false;
};
