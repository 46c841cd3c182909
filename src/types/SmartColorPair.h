#pragma once
// The fixed table of (primary, secondary) smart-colour modes that colour both frames at once.
// The setting smartColorPairIndex addresses it one-based: 0 is no pair, 1...26 an entry.

#include "SmartColorMode.h"

#include <array>
#include <optional>

struct SmartColorPair
{
    SmartColorMode primaryMode; // the inner frame
    SmartColorMode secondaryMode; // the outer frame

    static const std::array<SmartColorPair, 26> all;

    // The pair for a stored one-based index, or none for 0 and for any index outside the table:
    // the stored value is the user's and stays as it is, but it never indexes past the table.
    static std::optional<SmartColorPair> atIndex(long long oneBasedIndex);

    friend constexpr bool operator==(const SmartColorPair&, const SmartColorPair&) = default;
};
