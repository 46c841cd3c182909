#pragma once
// How a number field shows and reads a real: decimal, with at most so many fraction digits, and
// optional bounds that only reading honours (a shown value is never bounded).

#include <QLocale>
#include <QString>

#include <optional>

class NumberFormatter
{
public:
    // Decimal, unbounded, up to three fraction digits.
    NumberFormatter() = default;
    NumberFormatter(std::optional<double> minimum, std::optional<double> maximum, int maximumFractionDigits,
        int minimumFractionDigits = 0);

    // Frame widths in percent: 0...1000, one fraction digit.
    static NumberFormatter percentFormatter();
    // Corner radius and bevel depth: 0...100, whole numbers.
    static NumberFormatter cornerPercentFormatter();
    // Shadow offset and blur: 0...20, one fraction digit.
    static NumberFormatter shadowRangeFormatter();

    // The text of `value` in the locale, without group separators; none for infinities and NaN.
    std::optional<QString> string(double value) const;
    // The number `text` reads as in the locale; none when it is no number, not finite, or outside
    // the bounds.
    std::optional<double> number(const QString& text) const;

    std::optional<double> minimum() const { return m_minimum; }
    std::optional<double> maximum() const { return m_maximum; }
    int maximumFractionDigits() const { return m_maximumFractionDigits; }
    int minimumFractionDigits() const { return m_minimumFractionDigits; }

    // The system's locale unless set.
    void setLocale(const QLocale& locale) { m_locale = locale; }

private:
    QLocale locale() const;

    std::optional<double> m_minimum;
    std::optional<double> m_maximum;
    int m_maximumFractionDigits = 3;
    int m_minimumFractionDigits = 0;
    std::optional<QLocale> m_locale;
};
