#pragma once
// The border panel's black-and-white look.

#include "EngineImage.h"
#include "SettingEnums.h"

namespace BorderStages {

// Never throws: a step that cannot be made passes its input on.
EngineImage applyBlackAndWhiteIfNeeded(const EngineImage& image, bool enabled, BlackAndWhiteLook look,
    double intensityPercent, BlackAndWhiteColorFilter colorFilter);

} // namespace BorderStages
