#pragma once
// A chip or cell inside a compact dropdown: a rounded button that spans the width offered, holding
// an optional glyph and a title on one line, or a title over a small caption. Its owner gives it
// its colours for chosen and not chosen; the chip only draws them.

#include "DropdownGlyph.h"
#include "SelfDrawnText.h"

#include <QAbstractButton>

#include <optional>

class DropdownChip : public QAbstractButton, public SelfDrawnText
{
    Q_OBJECT
public:
    struct Style
    {
        double titlePixels = 11;
        double glyphPixels = 9;
        double spacing = 5;
        double minimumHeight = 30;
        double radius = 8;
        double horizontalInset = 6;
        // The title shrinks to this share of its size before it is cut.
        double minimumTitleScale = 1;
    };
    struct Colors
    {
        QColor text;
        QColor caption;
        QColor fill;
        QColor border;
    };

    explicit DropdownChip(Style style, QWidget* parent = nullptr);

    void setGlyph(std::optional<DropdownGlyph> glyph);
    // A second, smaller line under the title; empty: none.
    void setCaption(const QString& caption);
    QString caption() const { return m_caption; }
    void setColors(const Colors& colors);
    // Chosen: what the chip stands for is the current setting; screen readers hear it as checked.
    void setActive(bool active);
    bool isActive() const { return m_active; }

    QString drawnText() const override { return text(); }
    QFont drawnFont() const override;
    QRectF drawnTextArea() const override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // A click asks the owner to choose; the chip shows the setting, never its own toggle.
    void nextCheckState() override { }

private:
    double contentWidth(const QFont& font) const;
    QFont captionFont() const;

    Style m_style;
    std::optional<DropdownGlyph> m_glyph;
    QString m_caption;
    Colors m_colors;
    bool m_active = false;
};
