#pragma once
// What the shortcut sheet lists, on screen and on paper: five fixed groups of shortcuts, the keys as
// the application's shortcut table writes them (Ctrl in place of the Command key), the words in the
// current language. Which shortcuts are shown, and in what order, is the sheet's own choice.

#include "ShortcutCheatSheetGroup.h"
#include "ShortcutSheetTexts.h"

#include <QList>
#include <QString>

// The five groups, built anew on every call with new ids.
QList<ShortcutCheatSheetGroup> shortcutCheatSheetGroups();

// The text for the current language code.
QString shortcutSheetCopy(const ShortcutSheetTexts& texts);
// The text for `languageCode`, which must equal one of the eleven other codes exactly (a region or
// capitals do not count); any other code reads English.
QString shortcutSheetCopy(const ShortcutSheetTexts& texts, const QString& languageCode);
