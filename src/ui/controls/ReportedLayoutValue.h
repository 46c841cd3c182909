#pragma once
// A measured value that a child widget reports to the ancestor laying it out: the panel's content
// height, the crop toolbar's width. Each report replaces the one before; with none the key's
// default stands.

#include <optional>

struct TotalContentHeightKey
{
    static constexpr double defaultValue = 760;
};

struct PreviewCropToolbarWidthKey
{
    static constexpr double defaultValue = 0;
};

template <typename Key>
class ReportedLayoutValue
{
public:
    void report(double value) { m_reported = value; }
    void clear() { m_reported.reset(); }
    double value() const { return m_reported.value_or(Key::defaultValue); }
    bool hasReport() const { return m_reported.has_value(); }

private:
    std::optional<double> m_reported;
};
