// The reduced and single-file renders: the live preview, the Quick Look copy and the export. They run
// the batch's stages but name no files and touch no originals.

#include "BorderProcessor+Load.h"
#include "BorderProcessor+Output.h"
#include "BorderProcessor+Render.h"
#include "BorderProcessor.h"
#include "PreviewSourceCache.h"
#include "VipsRuntime.h"

#include <algorithm>
#include <cmath>

using namespace BorderStages;

namespace {

// Ring widths in pixels scaled to a reduced render, so it looks like the full one; percent widths
// are relative already. resolveLayers raises a ring scaled to 0 back to 1 pixel.
QList<BorderLayer> scaledLayers(const QList<BorderLayer>& layers, const SourceInfo& source, int targetEdge)
{
    const int longSide = std::max({1, source.width, source.height});
    if (!source.readable || targetEdge >= longSide)
        return layers;
    const double scale = double(targetEdge) / longSide;
    QList<BorderLayer> scaled = layers;
    for (BorderLayer& layer : scaled) {
        if (layer.width.isPixel())
            layer.width = WidthSpec::pixel(std::max(0, int(std::round(layer.width.pixels() * scale))));
    }
    return scaled;
}

// A reduced picture is read several times (the preview shows it before and after the frame), so it
// is kept in memory once made; at this size that is cheap. Its renders run one at a time and may use
// every processor.
EngineImage inMemory(EngineImage image)
{
    // A copy of its own: copy_memory hands back the very image it was given when that is in memory.
    image.pixels = image.pixels.copy_memory().copy();
    VipsRuntime::allowSoloRenderThreads(image.pixels);
    return image;
}

// The thumbnail where it can serve; a deep source, or a failed thumbnail, is decoded whole and scaled.
EngineImage loadOrDownscaleThumbnail(const SourceInfo& source, int maxEdge)
{
    if (!sourceLikelyHighBitDepth(source)) {
        try {
            return inMemory(loadThumbnail(source, maxEdge));
        } catch (const ProcessorError&) {
        } catch (const vips::VError&) {
            VipsRuntime::forgetError();
        }
    }
    return inMemory(downscaled(loadImage(source, true), maxEdge));
}

// A render's source file: its size and date, looked up once per render so that its header and its
// reduced pixels are found for the same state of the file, and its header, read again only when the
// file has changed.
struct PreviewFile
{
    PreviewSourceCache::Key key;
    SourceInfo source;
};

PreviewFile previewFile(const QUrl& url)
{
    PreviewFile file {PreviewSourceCache::Key::forFile(url.toLocalFile(), 0, false), {}};
    if (std::optional<SourceInfo> kept = PreviewSourceCache::shared().findSource(file.key)) {
        kept->url = url;
        kept->path = url.toLocalFile();
        file.source = *kept;
        return file;
    }
    file.source = loadImagePropertiesAndMetadata(url);
    PreviewSourceCache::shared().insertSource(file.key, file.source);
    return file;
}

// The reduced source of a render, from the cache when this file was just decoded at this size.
template <typename Load>
EngineImage cachedReducedSource(const PreviewFile& file, int edge, bool fullResolution, Load load)
{
    PreviewSourceCache::Key key = file.key;
    key.edge = edge;
    key.fullResolution = fullResolution;
    return PreviewSourceCache::shared().findOrLoad(key, load);
}

// The reduced source a live-preview render at `edge` (already raised to its minimum) reads.
EngineImage previewSource(const PreviewFile& file, int edge, bool preferFullResolutionSource)
{
    const SourceInfo& source = file.source;
    const bool fullDecode = preferFullResolutionSource || sourceLikelyHighBitDepth(source);
    return cachedReducedSource(file, edge, fullDecode, [&] {
        return fullDecode ? inMemory(downscaled(loadImage(source, true), edge))
                          : loadOrDownscaleThumbnail(source, edge);
    });
}

int previewEdge(int maxEdge)
{
    return std::max(maxEdge, 320);
}

template <typename Body>
auto mappingVipsErrors(Body body)
{
    try {
        return body();
    } catch (const vips::VError&) {
        VipsRuntime::forgetError();
        throw ProcessorError::renderFailed();
    }
}

} // namespace

BorderProcessor::PreviewResult BorderProcessor::makePreviewImage(const QUrl& sourceURL,
    const Configuration& configuration, int maxEdge, bool preferFullResolutionSource) const
{
    prepareEngine();
    return mappingVipsErrors([&] {
        const int edge = previewEdge(maxEdge);
        const PreviewFile file = previewFile(sourceURL);
        const SourceInfo& source = file.source;
        const EngineImage loaded = previewSource(file, edge, preferFullResolutionSource);
        const RenderedPicture picture
            = renderCore(loaded, configuration, scaledLayers(configuration.layers, source, edge));
        int rings = 0;
        for (const ResolvedLayer& layer : picture.resolvedLayers)
            rings += layer.widthInPixels;
        PreviewResult result;
        result.original = displayImage(picture.adjusted);
        result.bordered = displayImage(picture.finished);
        result.contentRect = picture.contentRect.adjusted(rings, rings, -rings, -rings);
        return result;
    });
}

void BorderProcessor::preparePreviewSource(
    const QUrl& sourceURL, int maxEdge, bool preferFullResolutionSource) const
{
    prepareEngine();
    try {
        const PreviewFile file = previewFile(sourceURL);
        const SourceInfo& source = file.source;
        // A reduced source too large to keep would be decoded twice, here and by its render.
        const int edge = previewEdge(maxEdge);
        const double scale = std::min(1.0, double(edge) / std::max({1, source.width, source.height}));
        const qint64 bytes = PreviewSourceCache::pictureBytes(qint64(std::ceil(source.width * scale)),
            qint64(std::ceil(source.height * scale)), std::clamp(source.bands, 3, 4),
            source.bitsPerSample > 8);
        if (source.readable && PreviewSourceCache::keeps(bytes))
            previewSource(file, edge, preferFullResolutionSource);
    } catch (const ProcessorError&) {
    } catch (const vips::VError&) {
        VipsRuntime::forgetError();
    }
}

void BorderProcessor::exportQuickLook(
    const QUrl& sourceURL, const Configuration& configuration, const QUrl& destination, int maxEdge) const
{
    prepareEngine();
    mappingVipsErrors([&] {
        const int edge = std::max(maxEdge, 800);
        const PreviewFile file = previewFile(sourceURL);
        const SourceInfo& source = file.source;
        const EngineImage loaded
            = cachedReducedSource(file, edge, false, [&] { return loadOrDownscaleThumbnail(source, edge); });
        const RenderedPicture picture
            = renderCore(loaded, configuration, scaledLayers(configuration.layers, source, edge));
        writeImageFile(picture.finished, destination, source, configuration, true);
        return 0;
    });
}

void BorderProcessor::exportImage(
    const QUrl& sourceURL, const Configuration& configuration, const QUrl& destination) const
{
    prepareEngine();
    mappingVipsErrors([&] {
        const SourceInfo source = loadImagePropertiesAndMetadata(sourceURL);
        // Decoded whole, so its render, which runs alone, may use every processor.
        EngineImage loaded = loadImage(source, true);
        VipsRuntime::allowSoloRenderThreads(loaded.pixels);
        const RenderedPicture picture = renderCore(loaded, configuration, configuration.layers);
        const EngineImage limited = downscaleAndSharpenIfNeeded(picture.finished, configuration, source);
        writeImageFile(limited, destination, source, configuration, false);
        return 0;
    });
}

std::optional<QSize> BorderProcessor::sourcePixelSize(const QUrl& sourceURL)
{
    prepareEngine();
    const SourceInfo source = loadImagePropertiesAndMetadata(sourceURL);
    if (!source.readable)
        return std::nullopt;
    return QSize(std::max(1, source.width), std::max(1, source.height));
}
