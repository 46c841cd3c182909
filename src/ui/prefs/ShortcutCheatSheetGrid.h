#pragma once
// The shortcut sheet's group cards in rows of one or more equal columns, in the order of the groups.
// The cards of a row start at its top, however tall their neighbours are.

#include "ShortcutCheatSheetGroup.h"
#include "ShortcutCheatSheetStyle.h"

#include <QList>
#include <QWidget>

class QGridLayout;
class ShortcutCheatSheetGroupCard;

class ShortcutCheatSheetGrid : public QWidget
{
public:
    explicit ShortcutCheatSheetGrid(QWidget* parent = nullptr);

    // Builds the cards afresh.
    void setContent(const QList<ShortcutCheatSheetGroup>& groups, const ShortcutCheatSheetStyle& style);
    // Moves the cards into `columns` columns (at least one).
    void setColumnCount(int columns);
    int columnCount() const { return m_columns; }
    const QList<ShortcutCheatSheetGroupCard*>& cards() const { return m_cards; }

private:
    void placeCards();

    QGridLayout* m_layout;
    QList<ShortcutCheatSheetGroupCard*> m_cards;
    int m_columns = 1;
};
