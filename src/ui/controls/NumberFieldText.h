#pragma once
// What a number field does with its text: which typed characters it keeps, how it reads a number
// from them, how it shows a value and steps it. The field widget is a thin layer over these.

#include "NumberFormatter.h"

#include <QString>

#include <optional>

namespace NumberFieldText {

// The digits of `text`, and for a real also its first "." or "," (whichever comes first); every
// other character, a minus sign and any later separator included, is dropped.
QString sanitized(const QString& text, bool isInteger);

// The value `text` stands for: the formatter's reading, else the plain decimal reading with ","
// read as "." (so 3,5 is 3.5 and a number outside the formatter's bounds still gets through).
// None for an empty text, for text that is no number and for numbers too large to be finite.
std::optional<double> value(const QString& text, const NumberFormatter& formatter);

// To the nearest whole number, halves away from zero, kept as a real so no value is out of range.
double rounded(double value);

// The formatter's text of `value` (rounded first when `isInteger`), else the plain decimal text.
QString displayText(double value, const NumberFormatter& formatter, bool isInteger);

// `value` moved by `direction` x `step` x `multiplier`, rounded when `isInteger`; never beyond the
// largest finite real.
double stepped(double value, int direction, double step, int multiplier, bool isInteger);

// `value` as an int for an owner that keeps whole numbers: rounded, then held to the int range
// before the conversion (a real beyond it has no int), NaN as 0.
int clampedInteger(double value);

} // namespace NumberFieldText
