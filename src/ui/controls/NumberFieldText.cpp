/*
 * Filters typed text, reads it as a number, and formats, steps and narrows values. Reading and
 * showing both try the given formatter first and fall back to plain notation when it declines.
 * None of these functions keeps state, so a field can call them in whatever order it needs.
 */
#include "NumberFieldText.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace NumberFieldText {

std::optional<QString> accepted(const QString& text, bool isInteger)
{
    const QString trimmed = text.trimmed();
    bool separatorSeen = false;
    for (const QChar c : trimmed) {
        if (c.isDigit())
            continue;
        if (isInteger || separatorSeen || (c != QLatin1Char('.') && c != QLatin1Char(',')))
            return std::nullopt;
        separatorSeen = true;
    }
    // An empty text is accepted as well, so a field can be cleared; value() then gives none for
    // it.
    return trimmed;
}

std::optional<double> value(const QString& text, const NumberFormatter& formatter)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // The formatter also declines numbers outside its bounds: with a maximum of 1000, 1500 is read
    // by the plain conversion below.
    if (const auto number = formatter.number(trimmed))
        return number;
    QString plain = trimmed;
    plain.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double number = QLocale::c().toDouble(plain, &ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

double rounded(double value)
{
    return std::round(value); // halves away from zero
}

QString displayText(double value, const NumberFormatter& formatter, bool isInteger)
{
    const double shown = isInteger ? rounded(value) : value;
    if (const auto text = formatter.string(shown))
        return *text;
    // Only infinities and NaN get here, as the formatter has a text for each finite value.
    return QString::number(shown, 'g', std::numeric_limits<double>::max_digits10);
}

double stepped(double value, int direction, double step, int multiplier, bool isInteger)
{
    constexpr double largest = std::numeric_limits<double>::max();
    double next = value + direction * step * multiplier;
    // An overflowing step lands on the largest finite real with the same sign.
    if (std::isinf(next))
        next = std::copysign(largest, next);
    return isInteger ? rounded(next) : next;
}

int clampedInteger(double value)
{
    if (std::isnan(value))
        return 0;
    const double whole = rounded(value);
    // Converting a real outside the int range is undefined, so both ends are caught before the
    // cast: 3000000000 becomes 2147483647.
    if (whole <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (whole >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(whole);
}

} // namespace NumberFieldText
