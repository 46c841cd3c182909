#pragma once
// The rounded boxes the preferences sheet is built from: the card itself, the titled section cards
// inside it, and the inset tiles within a section (the suffix box, the folder row, the quality
// cards, an unselected format chip). Each kind has one fill and one outline per appearance.

#include "ColorScheme.h"

#include <QColor>
#include <QWidget>

class QPainter;

class PrefsTile : public QWidget
{
    Q_OBJECT
public:
    enum class Kind { card, section, inset };

    explicit PrefsTile(Kind kind, QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }

    static double cornerRadius(Kind kind);
    static QColor fill(Kind kind, ColorScheme scheme);
    static QColor outline(ColorScheme scheme);
    // The tile's shape, filled and outlined with a one-pixel line inside `area`.
    static void paintTile(QPainter& painter, const QRectF& area, Kind kind, ColorScheme scheme);

protected:
    void paintEvent(QPaintEvent* event) override;
    // A click inside a tile never reaches what lies beneath it.
    void mousePressEvent(QMouseEvent* event) override;

private:
    const Kind m_kind;
    ColorScheme m_colorScheme = ColorScheme::light;
};
