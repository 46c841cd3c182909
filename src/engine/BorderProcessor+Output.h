#pragma once
// The end of a render: the size limit and sharpening, the encoders, output names, and replacing or
// trashing the original.

#include "BorderConfiguration.h"
#include "EngineImage.h"
#include "ProcessingNotice.h"
#include "ResolvedLayer.h"
#include "SourceInfo.h"

#include <QList>
#include <QUrl>

#include <optional>

namespace BorderStages {

// A size limit never takes the long edge under this many pixels.
constexpr int minimumLimitedEdge = 200;

// The long-edge limit in pixels, or none when the image keeps its size.
std::optional<int> effectiveOutputMaxEdge(
    const EngineImage& image, const BorderConfiguration& configuration, const SourceInfo& source);
// Downscaled to the limit and, when asked, sharpened; otherwise the input.
EngineImage downscaleAndSharpenIfNeeded(
    const EngineImage& image, const BorderConfiguration& configuration, const SourceInfo& source);

struct WrittenOutput
{
    QUrl url;
    QList<ProcessingNotice> notices;
};

// Writes the finished image over the original, in place of it, or as a new file (then trashing
// the original in export mode), as the configuration says. Throws encodeFailed.
WrittenOutput writeOutput(const EngineImage& image, const SourceInfo& source,
    const QList<ResolvedLayer>& resolvedLayers, const BorderConfiguration& configuration);

// Encodes to `destination` (a new file, written atomically) in the format its extension names,
// with the source's metadata. For the single-file export and the Quick Look copy.
void writeImageFile(const EngineImage& image, const QUrl& destination, const SourceInfo& source,
    const BorderConfiguration& configuration, bool isQuickLook);

} // namespace BorderStages
