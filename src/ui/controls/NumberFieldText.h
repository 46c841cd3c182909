#pragma once
// What a number field does with its text: which typed characters it keeps, how it reads a number
// from them, how it shows a value and steps it. The field widget is a thin layer over these.

#include "NumberFormatter.h"

#include <QString>

#include <optional>

namespace NumberFieldText {

// `text` without its leading and trailing white space when it is what the field's kind of number
// can be, complete or still being typed: digits, and for a real at most one "." or ",". None for
// anything else (a minus sign, an exponent, letters, a second separator, a separator in a whole
// number, white space between digits): such a text is refused, not rewritten.
std::optional<QString> accepted(const QString& text, bool isInteger);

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
