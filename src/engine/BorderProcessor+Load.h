#pragma once
// Loading: a source's properties, its first image decoded upright, and the working colour space.

#include "EngineImage.h"
#include "SourceInfo.h"

#include <QImage>

namespace BorderStages {

// Never fails: an unreadable file gives a SourceInfo with readable false.
SourceInfo loadImagePropertiesAndMetadata(const QUrl& url);
bool sourceLikelyHighBitDepth(const SourceInfo& source);
int sourceOrientation(const SourceInfo& source);

// The first image, upright, its pixels in the working colour space (the embedded RGB profile, else
// sRGB), 16-bit only where `preserveHighBitDepth` allows it. Throws loadFailed naming the file.
// `streaming` decodes as the pixels are asked for, top to bottom, which keeps a batch lean; a
// render that reads the photo twice at different places (the nimbus background) must not stream.
EngineImage loadImage(const SourceInfo& source, bool preserveHighBitDepth, bool streaming = false);

// A reduced decode of at most `maxEdge` pixels on the long side, upright, never enlarged, in the
// working colour space at 8 bits. Throws loadFailed naming the file.
EngineImage loadThumbnail(const SourceInfo& source, int maxEdge);

// Scaled down so the long side is `targetEdge` (rounded halves away from zero, at least 1 pixel),
// at the picture's own depth; a picture already that small is returned as it is.
EngineImage downscaled(const EngineImage& image, int targetEdge);

// The picture as 8-bit sRGB with alpha, for the screen.
QImage displayImage(const EngineImage& image);

} // namespace BorderStages
