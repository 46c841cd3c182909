#pragma once
// One group of the shortcut sheet as a card: its symbol and title, then a row per shortcut with
// the key cap right-aligned in the key column and the description wrapping beside it. The key caps
// of a card line up on their right edges; a cap that cannot shrink into the column widens the
// column of its whole card.

#include "ShortcutCheatSheetGroup.h"
#include "ShortcutCheatSheetStyle.h"

#include <QList>
#include <QWidget>

class QLabel;
class ShortcutKeyCap;

class ShortcutCheatSheetGroupCard : public QWidget
{
public:
    ShortcutCheatSheetGroupCard(const ShortcutCheatSheetGroup& group, const ShortcutCheatSheetStyle& style,
        QWidget* parent = nullptr);

    QLabel* titleLabel() const { return m_title; }
    const QList<ShortcutKeyCap*>& keyCaps() const { return m_keyCaps; }
    const QList<QLabel*>& descriptions() const { return m_descriptions; }
    int keyColumnWidth() const { return m_keyColumnWidth; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ShortcutCheatSheetStyle m_style;
    QLabel* m_title = nullptr;
    QList<ShortcutKeyCap*> m_keyCaps;
    QList<QLabel*> m_descriptions;
    int m_keyColumnWidth = 0;
};
