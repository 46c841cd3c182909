/*
 * Builds a whole card in its constructor; afterwards only the background is painted here, from the
 * card's own copy of the style. The key caps are made before the rows, because the key column's
 * width depends on all of them. Rows then pair cap and shortcut by index, so m_keyCaps,
 * m_descriptions and the group's items share one order. The widgets belong to the card's widget
 * tree, and the lists merely point at them.
 */
#include "ShortcutCheatSheetGroupCard.h"

#include "ShortcutKeyCap.h"
#include "ShortcutSheetGlyph.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The group's symbol, as tall as a capital of the title beside it.
class GroupSymbol : public QWidget
{
public:
    GroupSymbol(ShortcutSheetGlyph glyph, const QFont& font, const QColor& color, QWidget* parent)
        : QWidget(parent)
        , m_glyph(glyph)
        , m_color(color)
    {
        // The font must be sized in pixels, since pixelSize() is -1 for one sized in points. 16
        // pixels give 16.8, rounded up to a side of 17.
        const int side = int(std::ceil(font.pixelSize() * 1.05));
        setFixedSize(side, side);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        paintShortcutSheetGlyph(painter, m_glyph, QRectF(rect()), m_color);
    }

private:
    ShortcutSheetGlyph m_glyph;
    QColor m_color;
};

QLabel* textLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Left to itself, QLabel guesses the format and could read a text with tags as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

} // namespace

ShortcutCheatSheetGroupCard::ShortcutCheatSheetGroupCard(
    const ShortcutCheatSheetGroup& group, const ShortcutCheatSheetStyle& style, QWidget* parent)
    : QWidget(parent)
    , m_style(style)
{
    // Every card takes its share of the row, whatever its own texts would like.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setAccessibleName(group.title);

    auto* column = new QVBoxLayout(this);
    const int padding = style.cardPadding;
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(style.titleSpacing);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(int(std::lround(style.titleFont.pixelSize() * 0.45)));
    titleRow->addWidget(
        new GroupSymbol(group.icon, style.titleFont, style.titleColor, this), 0, Qt::AlignVCenter);
    m_title = textLabel(group.title, style.titleFont, style.titleColor, this);
    titleRow->addWidget(m_title, 1);
    column->addLayout(titleRow);

    for (const ShortcutCheatSheetItem& item : group.items) {
        auto* cap = new ShortcutKeyCap(item.keys, style, this);
        m_keyCaps.append(cap);
        // The minimum counts here, not the preferred width: a cap that can shrink into the column
        // does not widen it.
        m_keyColumnWidth = std::max(m_keyColumnWidth, cap->minimumSizeHint().width());
    }
    // With a style width of 120 and caps needing at least 90 and 140, every row gets 140.
    m_keyColumnWidth = std::max(m_keyColumnWidth, int(std::ceil(style.keyColumnWidth)));

    auto* rows = new QVBoxLayout;
    rows->setSpacing(style.rowSpacing);
    for (int i = 0; i < group.items.size(); ++i) {
        auto* row = new QHBoxLayout;
        row->setSpacing(style.keyDescriptionGap);
        auto* keyColumn = new QHBoxLayout;
        keyColumn->setContentsMargins(0, 0, 0, 0);
        // Takes the spare width on the left, which pushes the cap to the cell's right edge.
        keyColumn->addStretch(1);
        keyColumn->addWidget(m_keyCaps.at(i));
        auto* keyCell = new QWidget(this);
        keyCell->setFixedWidth(m_keyColumnWidth);
        // Installing the layout makes the cell the cap's parent in place of the card.
        keyCell->setLayout(keyColumn);
        row->addWidget(keyCell, 0, Qt::AlignVCenter);
        QLabel* description
            = textLabel(group.items.at(i).action, style.descriptionFont, style.descriptionColor, this);
        // Keeps the height-for-width the wrapping gave it: the row grows with the lines.
        QSizePolicy policy = description->sizePolicy();
        // The text's own preferred and minimum widths no longer count, so a long description wraps
        // instead of widening the row.
        policy.setHorizontalPolicy(QSizePolicy::Ignored);
        description->setSizePolicy(policy);
        m_descriptions.append(description);
        row->addWidget(description, 1, Qt::AlignVCenter);
        rows->addLayout(row);
    }
    column->addLayout(rows);
    // Extra height gathers below the last row rather than spreading the rows apart.
    column->addStretch(1);
}

void ShortcutCheatSheetGroupCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // Half a pixel inwards, the one-pixel outline covers the outermost pixels exactly; on the bare
    // edge, half of it would be clipped.
    shape.addRoundedRect(
        QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_style.cardRadius, m_style.cardRadius);
    painter.fillPath(shape, m_style.cardFill);
    painter.strokePath(shape, QPen(m_style.cardStroke, 1));
}
