/*
 * Wraps a slot's name in an L10n format, where active takes precedence over modified.
 */
#include "SlotMarkText.h"

#include "L10n.h"

QString SlotMarkText::withMarks(const QString& name, bool isActive, bool isModified)
{
    if (isActive)
        return L10n::tf(L10nKey::slotActiveA11yFmt, name);
    if (isModified)
        return L10n::tf(L10nKey::slotModifiedA11yFmt, name);
    return name;
}
