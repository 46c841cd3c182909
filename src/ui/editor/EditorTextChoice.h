#pragma once
// The editor's few texts that are carried in the code instead of the language tables: German for
// the interface language "de", English for every other.

#include "L10n.h"

#include <QString>

inline QString editorTextChoice(const char* german, const char* english)
{
    return QString::fromUtf8(L10n::currentLanguageCode() == QLatin1String("de") ? german : english);
}
