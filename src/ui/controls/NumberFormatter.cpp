/*
 * Converts reals to locale text and back. Writing prints the maximum number of fraction digits and
 * trims zeros down to the minimum; reading rejects what lies outside the bounds. Both take their
 * locale from the same helper, so they agree on the decimal separator and on leaving out group
 * separators.
 */
#include "NumberFormatter.h"

#include <algorithm>
#include <cmath>

// The minimum digit count is clamped to the corrected maximum, so the maximum must stay declared
// first in the class. Asking for at most 1 and at least 3 digits gives 1 for both.
NumberFormatter::NumberFormatter(std::optional<double> minimum, std::optional<double> maximum,
    int maximumFractionDigits, int minimumFractionDigits)
    : m_minimum(minimum)
    , m_maximum(maximum)
    , m_maximumFractionDigits(std::max(0, maximumFractionDigits))
    , m_minimumFractionDigits(std::clamp(minimumFractionDigits, 0, m_maximumFractionDigits))
{
}

NumberFormatter NumberFormatter::percentFormatter()
{
    return NumberFormatter(0, 1000, 1);
}

NumberFormatter NumberFormatter::cornerPercentFormatter()
{
    return NumberFormatter(0, 100, 0);
}

NumberFormatter NumberFormatter::shadowRangeFormatter()
{
    return NumberFormatter(0, 20, 1);
}

QLocale NumberFormatter::locale() const
{
    // Without a locale of its own, the formatter takes the application's default at each call, so
    // a later change of default is followed.
    QLocale locale = m_locale.value_or(QLocale());
    // The fields keep one separator of what is typed and read it as the decimal one, so a group
    // separator, shown or read, would turn 1,500 into 1.5 after the next keystroke.
    locale.setNumberOptions(
        locale.numberOptions() | QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

std::optional<QString> NumberFormatter::string(double value) const
{
    if (!std::isfinite(value))
        return std::nullopt;
    const QLocale locale = this->locale();
    // This pads to the maximum, and the loop below trims: with up to three digits and no minimum,
    // 2.5 goes from 2.500 to 2.5, and 2 from 2.000 to 2.
    QString text = locale.toString(value, 'f', m_maximumFractionDigits);
    const QString point = locale.decimalPoint();
    const qsizetype pointAt = text.indexOf(point);
    // Without a decimal point the zeros belong to the whole number, so 100 keeps both of its own.
    if (pointAt >= 0) {
        const QString zero = locale.zeroDigit();
        qsizetype fractionDigits = text.size() - pointAt - point.size();
        while (fractionDigits > m_minimumFractionDigits && text.endsWith(zero)) {
            text.chop(zero.size());
            --fractionDigits;
        }
        if (fractionDigits == 0)
            text.chop(point.size());
    }
    // A negative value that rounds to nothing shows as 0, not -0.
    if (locale.toDouble(text) == 0 && text.startsWith(locale.negativeSign()))
        text.remove(0, locale.negativeSign().size());
    return text;
}

std::optional<double> NumberFormatter::number(const QString& text) const
{
    bool ok = false;
    const double value = locale().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    // The bounds themselves are allowed, and a value beyond them is refused, not pulled in: with a
    // maximum of 1000, 1000 passes and 1000.5 gives none.
    if ((m_minimum && value < *m_minimum) || (m_maximum && value > *m_maximum))
        return std::nullopt;
    return value;
}
