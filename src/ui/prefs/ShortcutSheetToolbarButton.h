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

    void setColors(const QColor& fill, const QColor& label);
    QColor fill() const { return m_fill; }
    QColor labelColor() const { return m_label; }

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
};
