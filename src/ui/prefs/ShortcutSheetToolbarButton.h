#pragma once
// A button of the shortcut sheet's header: its symbol and one line of title on a rounded fill, as
// wide as the two need.

#include "SelfDrawnText.h"
#include "ShortcutSheetGlyph.h"

#include <QAbstractButton>

class ShortcutSheetToolbarButton : public QAbstractButton, public SelfDrawnText
{
public:
    static constexpr int horizontalPadding = 16;
    static constexpr int verticalPadding = 11;
    static constexpr double cornerRadius = 13;

    ShortcutSheetToolbarButton(ShortcutSheetGlyph glyph, QWidget* parent = nullptr);

    // `focus` rings the button while it has the keyboard focus; it is to stand out from the card
    // around the button, which the label colour on a strong fill may not.
    void setColors(const QColor& fill, const QColor& label, const QColor& focus);
    QColor fill() const { return m_fill; }
    QColor labelColor() const { return m_label; }
    QColor focusColor() const { return m_focus; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    QString drawnText() const override { return text(); }
    QFont drawnFont() const override { return font(); }
    QRectF drawnTextArea() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double glyphSide() const;
    double glyphGap() const;

    ShortcutSheetGlyph m_glyph;
    QColor m_fill;
    QColor m_label = Qt::white;
    QColor m_focus = Qt::white;
};
