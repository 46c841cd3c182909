/*
 * Holds the fixed colour pair table and the lookup that turns a stored number into one of its
 * entries.
 */
#include "SmartColorPair.h"

namespace {
using M = SmartColorMode;
}

// An entry's position is its stored identity: inserting, removing or reordering entries would
// change the colours that saved indexes select.
const std::array<SmartColorPair, 26> SmartColorPair::all {{
    {M::dominant, M::edge},
    {M::vibrant, M::dark},
    {M::dark, M::edge},
    {M::light, M::dominant},
    {M::dominant, M::dark},
    {M::vibrant, M::edge},
    {M::light, M::edge},
    {M::dark, M::light},
    {M::edge, M::dark},
    {M::vibrant, M::light},
    {M::dominant, M::light},
    {M::vibrant, M::dominant},
    {M::dark, M::dominant},
    {M::edge, M::light},
    {M::light, M::dark},
    {M::edge, M::vibrant},
    {M::dominant, M::vibrant},
    {M::dark, M::vibrant},
    {M::edge, M::dominant},
    {M::light, M::vibrant},
    {M::intense, M::edge},
    {M::average, M::dark},
    {M::intense, M::dark},
    {M::average, M::intense},
    {M::intense, M::dominant},
    {M::average, M::edge},
}};

std::optional<SmartColorPair> SmartColorPair::atIndex(long long oneBasedIndex)
{
    // Checked before the subtraction, as 0 would become -1 and wrap to a huge unsigned index.
    if (oneBasedIndex < 1 || oneBasedIndex > static_cast<long long>(all.size()))
        return std::nullopt;
    // Index 1 gives the first entry, dominant with edge; 26 gives the last, average with edge.
    return all[static_cast<std::size_t>(oneBasedIndex - 1)];
}
