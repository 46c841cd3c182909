#pragma once
// What a screen reader hears of a slot's marks: the slot in use, or changed since it was applied.
// The ring's colour says it on screen; the name says it to those who cannot see the colour.

#include <QString>

namespace SlotMarkText {

// The slot's name with its mark, the first that holds; the name alone with neither.
QString withMarks(const QString& name, bool isActive, bool isModified);

} // namespace SlotMarkText
