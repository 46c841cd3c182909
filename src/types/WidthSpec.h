#pragma once
// The width of one frame ring: whole pixels of the output, or percent of the shorter side of the
// canvas the ring surrounds.

#include <variant>

class WidthSpec
{
public:
    static WidthSpec pixel(int pixels) { return WidthSpec(Pixels {pixels}); }
    static WidthSpec percent(double percent) { return WidthSpec(Percent {percent}); }

    bool isPixel() const { return std::holds_alternative<Pixels>(m_value); }
    bool isPercent() const { return std::holds_alternative<Percent>(m_value); }
    // Meaningful only for the matching kind; the other kind reads as 0.
    int pixels() const { return isPixel() ? std::get<Pixels>(m_value).value : 0; }
    double percentValue() const { return isPercent() ? std::get<Percent>(m_value).value : 0.0; }

    friend bool operator==(const WidthSpec&, const WidthSpec&) = default;

private:
    struct Pixels
    {
        int value;
        friend bool operator==(const Pixels&, const Pixels&) = default;
    };
    struct Percent
    {
        double value;
        friend bool operator==(const Percent&, const Percent&) = default;
    };
    explicit WidthSpec(std::variant<Pixels, Percent> value)
        : m_value(value)
    {
    }
    std::variant<Pixels, Percent> m_value;
};
