#pragma once
// One titled group of the shortcut sheet, with its symbol and its shortcuts in the order shown.

#include "ShortcutCheatSheetItem.h"
#include "ShortcutSheetGlyph.h"

#include <QList>
#include <QString>
#include <QUuid>

struct ShortcutCheatSheetGroup
{
    QUuid id;
    ShortcutSheetGlyph icon = ShortcutSheetGlyph::presetGrid;
    QString title;
    QList<ShortcutCheatSheetItem> items;
};
