#pragma once
// One frame ring as a caller describes it, and the width it asks for. Rings are listed innermost first.

#include <QColor>
#include <QString>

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

struct BorderLayer
{
    WidthSpec width = WidthSpec::pixel(1);
    QColor color = Qt::white; // sRGB
    QString label; // carried along (callers put the hex form of the colour here); never drawn

    friend bool operator==(const BorderLayer&, const BorderLayer&) = default;
};
