#pragma once
// Whether a look change reaches the selected preview image only or every loaded one.

#include "TextEnum.h"

enum class PreviewLookPropagationMode { currentImageOnly, allLoadedImages };
template <> struct TextEnum<PreviewLookPropagationMode>
{
    static constexpr std::array names {"currentImageOnly", "allLoadedImages"};
};
