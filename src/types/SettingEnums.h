/*
 * Pairs each enum with the TextEnum specialisation that supplies its stored names. A value becomes
 * text by using its number as an index into `names`, and text becomes a value by searching `names`
 * and casting the index found. So both lists must keep the same length and order, and the cases
 * their implicit numbering from 0. Changing a name string makes text stored under the old name
 * unreadable.
 */
#pragma once
// The small choices the settings persist by case name. Case order is the order of every list of
// choices in the panels.

#include "TextEnum.h"

enum class WidthUnit { pixel, percent };
template <> struct TextEnum<WidthUnit>
{
    static constexpr std::array names {"pixel", "percent"};
};

enum class InterfaceAppearanceMode { system, light, dark };
template <> struct TextEnum<InterfaceAppearanceMode>
{
    static constexpr std::array names {"system", "light", "dark"};
};

enum class OutputAspectMode { fit, fill, polaroid };
template <> struct TextEnum<OutputAspectMode>
{
    static constexpr std::array names {"fit", "fill", "polaroid"};
};

enum class OutputBackgroundStyle { solid, nimbus };
template <> struct TextEnum<OutputBackgroundStyle>
{
    static constexpr std::array names {"solid", "nimbus"};
};

enum class NimbusTone { cinematic, airy, vivid };
template <> struct TextEnum<NimbusTone>
{
    static constexpr std::array names {"cinematic", "airy", "vivid"};
};

enum class BlackAndWhiteLook { neutral, highContrast, matte };
template <> struct TextEnum<BlackAndWhiteLook>
{
    static constexpr std::array names {"neutral", "highContrast", "matte"};
};

enum class BlackAndWhiteColorFilter { none, yellow, red, green, blue };
template <> struct TextEnum<BlackAndWhiteColorFilter>
{
    // For example, `red` is number 2 and is stored as names[2], "red"; the text "Red" matches no
    // entry and gives no value.
    static constexpr std::array names {"none", "yellow", "red", "green", "blue"};
};

enum class OutputDestinationMode { originalFolder, customFolder };
template <> struct TextEnum<OutputDestinationMode>
{
    static constexpr std::array names {"originalFolder", "customFolder"};
};

enum class OutputFormatMode { original, jpeg, png, tiff, heic };
template <> struct TextEnum<OutputFormatMode>
{
    static constexpr std::array names {"original", "jpeg", "png", "tiff", "heic"};
};

enum class TiffCompressionMode { original, none, lzw, zip };
template <> struct TextEnum<TiffCompressionMode>
{
    // "original" and "none" also occur in other enums here; a lookup searches one enum's names, so
    // names need to be unique only within it.
    static constexpr std::array names {"original", "none", "lzw", "zip"};
};
