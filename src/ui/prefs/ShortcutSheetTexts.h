#pragma once
// One text of the shortcut sheet in its twelve languages. The sheet carries its words itself
// rather than in the tables, so the whole sheet reads in one place, language by language.

struct ShortcutSheetTexts
{
    const char* de;
    const char* en;
    const char* fr;
    const char* es;
    const char* it;
    const char* pt;
    const char* nl;
    const char* pl;
    const char* ja;
    const char* zh;
    const char* sv;
    const char* tr;
};
