#pragma once
// The image editor's adjustments, applied to the picture in its working colour space.

#include "EngineImage.h"
#include "ImageEditSettings.h"

namespace BorderStages {

// Settings equal to the neutral ones (after clamping) return the input unchanged.
EngineImage applyImageEditsIfNeeded(const EngineImage& image, const ImageEditSettings& settings);

} // namespace BorderStages
