#pragma once
// The image editor's small choices: its black-and-white preset, what its preview shows, its tabs.

#include "TextEnum.h"

enum class ImageEditBlackAndWhitePreset { neutral, highContrast, matte };
template <> struct TextEnum<ImageEditBlackAndWhitePreset>
{
    static constexpr std::array names {"neutral", "highContrast", "matte"};
};

// withFrame: the adjusted photo with its border; imageOnly: the adjusted photo alone.
enum class ImageEditPreviewStyle { withFrame, imageOnly };
template <> struct TextEnum<ImageEditPreviewStyle>
{
    static constexpr std::array names {"withFrame", "imageOnly"};
};

enum class ImageEditWorkspaceTab { basics, blackAndWhite, toneCurve };
template <> struct TextEnum<ImageEditWorkspaceTab>
{
    static constexpr std::array names {"basics", "blackAndWhite", "toneCurve"};
};
