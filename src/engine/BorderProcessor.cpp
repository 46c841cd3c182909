// The batch pipeline: every file goes through the same stages in a fixed order.

#include "BorderProcessor.h"

#include "BorderProcessor+Adjustments.h"
#include "BorderProcessor+BlackAndWhite.h"
#include "BorderProcessor+Canvas.h"
#include "BorderProcessor+Load.h"
#include "BorderProcessor+Output.h"
#include "BorderProcessor+Render.h"
#include "BorderProcessor+Rings.h"
#include "VipsRuntime.h"

#include <QFileInfo>

#include <mutex>

using namespace BorderStages;

namespace BorderStages {

void prepareEngine()
{
    static std::once_flag once;
    std::call_once(once, [] {
        VipsRuntime::ensureStarted();
        // Every render reads its file afresh; cached operations would only hold on to decoded
        // pixels of earlier files and make a long batch grow.
        vips_cache_set_max(0);
    });
}

bool preservesHighBitDepth(const SourceInfo& source, const BorderConfiguration& configuration)
{
    const OutputFormatMode target
        = configuration.overwriteOriginal ? OutputFormatMode::original : configuration.outputFormatMode;
    switch (target) {
    case OutputFormatMode::jpeg:
        return false;
    case OutputFormatMode::png:
    case OutputFormatMode::tiff:
    case OutputFormatMode::heic:
        return true;
    case OutputFormatMode::original:
        break;
    }
    const QString extension = QFileInfo(source.path).suffix().toLower();
    return extension != QLatin1String("jpg") && extension != QLatin1String("jpeg");
}

RenderedPicture renderCore(
    const EngineImage& loaded, const BorderConfiguration& configuration, const QList<BorderLayer>& layers)
{
    RenderedPicture picture;
    EngineImage image = applyImageEditsIfNeeded(loaded, configuration.imageEditSettings);
    image = applyBlackAndWhiteIfNeeded(image, configuration.blackAndWhiteEnabled,
        configuration.blackAndWhiteLook, configuration.blackAndWhiteIntensity,
        configuration.blackAndWhiteColorFilter);
    picture.adjusted = image;
    const EngineImage photo = applyContentTransformIfNeeded(image, configuration.contentTransform);
    picture.resolvedLayers = resolveLayers(layers, photo.width(), photo.height());
    const EngineImage bordered = applyBordersAndCorners(photo, configuration, picture.resolvedLayers);
    // The canvas takes the colour of the outermost ring, so the frame seems to continue into it.
    const QColor fill
        = picture.resolvedLayers.isEmpty() ? QColor(Qt::white) : picture.resolvedLayers.last().color;
    const AspectCanvas canvas = applyOutputAspectRatioIfNeeded(bordered, photo, configuration, fill);
    picture.contentRect = canvas.contentRect;
    picture.finished
        = applyShadowIfNeeded(canvas.canvas, canvas.contentRect, picture.resolvedLayers, configuration);
    return picture;
}

// libvips decodes lazily, so a corrupt source can surface only while the output is written. A failed
// write is then checked against the source, so the user hears about the file that is broken.
bool sourceDecodes(const SourceInfo& source)
{
    try {
        const QByteArray path = QFile::encodeName(source.path);
        vips::VImage image = vips::VImage::new_from_file(path.constData(),
            vips::VImage::option()
                ->set("fail_on", VIPS_FAIL_ON_TRUNCATED)
                ->set("access", VIPS_ACCESS_SEQUENTIAL));
        image.min();
        return true;
    } catch (const vips::VError&) {
        VipsRuntime::forgetError();
        return false;
    }
}

} // namespace BorderStages

namespace {

WrittenOutput renderFile(const QUrl& url, const BorderConfiguration& configuration)
{
    const SourceInfo source = loadImagePropertiesAndMetadata(url);
    // The nimbus reads the photo twice, for the background and for the content.
    const bool nimbus = configuration.outputBackgroundStyle == OutputBackgroundStyle::nimbus
        && (configuration.outputAspectRatio || configuration.outputAspectMode == OutputAspectMode::polaroid);
    const EngineImage loaded = loadImage(source, preservesHighBitDepth(source, configuration), !nimbus);
    const RenderedPicture picture = renderCore(loaded, configuration, configuration.layers);
    const EngineImage limited = downscaleAndSharpenIfNeeded(picture.finished, configuration, source);
    try {
        return writeOutput(limited, source, picture.resolvedLayers, configuration);
    } catch (const ProcessorError& error) {
        if (error.kind() == ProcessorError::Kind::encodeFailed && !sourceDecodes(source))
            throw ProcessorError::loadFailed(QFileInfo(source.path).fileName());
        throw;
    } catch (const vips::VError&) {
        VipsRuntime::forgetError();
        if (!sourceDecodes(source))
            throw ProcessorError::loadFailed(QFileInfo(source.path).fileName());
        throw ProcessorError::renderFailed();
    }
}

} // namespace

BorderProcessor::ProcessingReport BorderProcessor::processDetailed(
    const QList<QUrl>& urls, const Configuration& configuration) const
{
    ProcessingReport report;
    if (urls.isEmpty())
        return report;
    prepareEngine();
    for (const QUrl& url : urls) {
        WrittenOutput written;
        try {
            written = renderFile(url, configuration);
        } catch (const vips::VError&) {
            // A stage that could not make its canvas.
            VipsRuntime::forgetError();
            throw ProcessorError::renderFailed();
        }
        // A write-protected original left alone has no output, only its notice.
        if (!written.url.isEmpty())
            report.outputs.append(written.url);
        report.notices.append(written.notices);
    }
    return report;
}
