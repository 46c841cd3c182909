#pragma once
// The stored form of a setting enum is its case name, letter for letter. Each enum lists its case
// names once, in declaration order, in a TextEnum specialisation; these helpers do the rest.

#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <optional>

template <typename E> struct TextEnum;

template <typename E> constexpr std::size_t caseCount()
{
    return TextEnum<E>::names.size();
}

template <typename E> QString rawValue(E value)
{
    return QString::fromLatin1(TextEnum<E>::names[static_cast<std::size_t>(value)]);
}

// Exact, case-sensitive match of a case name; anything else is no value.
template <typename E> std::optional<E> enumFromRawValue(QStringView text)
{
    for (std::size_t index = 0; index < caseCount<E>(); ++index) {
        if (text == QLatin1StringView(TextEnum<E>::names[index]))
            return static_cast<E>(index);
    }
    return std::nullopt;
}

template <typename E> constexpr std::array<E, caseCount<E>()> allCases()
{
    std::array<E, caseCount<E>()> cases {};
    for (std::size_t index = 0; index < cases.size(); ++index)
        cases[index] = static_cast<E>(index);
    return cases;
}
