/*
 * Shows one card per group in a grid. New content replaces every card, while a new column count
 * only moves the existing ones; both end in placeCards(), which works from m_cards and m_columns.
 */
#include "ShortcutCheatSheetGrid.h"

#include "ShortcutCheatSheetGroupCard.h"

#include <QGridLayout>

#include <algorithm>

ShortcutCheatSheetGrid::ShortcutCheatSheetGrid(QWidget* parent)
    : QWidget(parent)
    , m_layout(new QGridLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
}

void ShortcutCheatSheetGrid::setContent(
    const QList<ShortcutCheatSheetGroup>& groups, const ShortcutCheatSheetStyle& style)
{
    // Pointers taken earlier from cards() dangle after this loop.
    for (ShortcutCheatSheetGroupCard* card : std::as_const(m_cards))
        delete card;
    m_cards.clear();
    m_layout->setHorizontalSpacing(style.gridSpacing);
    m_layout->setVerticalSpacing(style.gridSpacing);
    for (const ShortcutCheatSheetGroup& group : groups)
        m_cards.append(new ShortcutCheatSheetGroupCard(group, style, this));
    placeCards();
}

void ShortcutCheatSheetGrid::setColumnCount(int columns)
{
    columns = std::max(columns, 1);
    if (columns == m_columns)
        return;
    m_columns = columns;
    placeCards();
}

void ShortcutCheatSheetGrid::placeCards()
{
    for (ShortcutCheatSheetGroupCard* card : std::as_const(m_cards))
        m_layout->removeWidget(card);
    // QGridLayout keeps a column once it has been used. Going from 2 columns to 1, the emptied
    // second one would still claim half the width without stretch 0.
    for (int column = 0; column < m_layout->columnCount(); ++column)
        m_layout->setColumnStretch(column, column < m_columns ? 1 : 0);
    for (int i = 0; i < m_cards.size(); ++i) {
        m_layout->addWidget(m_cards.at(i), i / m_columns, i % m_columns, Qt::AlignTop);
        m_layout->setColumnStretch(i % m_columns, 1);
        m_cards.at(i)->show();
    }
}
