#pragma once
// One shortcut of the shortcut sheet: what its key cap reads and what it does, in the current
// language. The id tells rows apart while they are listed; every build of the content makes new ids.

#include <QString>
#include <QUuid>

struct ShortcutCheatSheetItem
{
    QUuid id;
    // The same in every language: "Ctrl+S", "Space".
    QString keys;
    QString action;
};
