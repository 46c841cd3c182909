#include "RenderConfigurationBuilder.h"

#include "AppSettings.h"
#include "BorderColorCoding.h"

#include <algorithm>

namespace {

BorderLayer layer(WidthUnit unit, int pixels, double percent, int red, int green, int blue)
{
    const RGBTriple triple {std::clamp(red, 0, 255), std::clamp(green, 0, 255), std::clamp(blue, 0, 255)};
    const WidthSpec width = unit == WidthUnit::pixel ? WidthSpec::pixel(pixels) : WidthSpec::percent(percent);
    // The label is the colour drawn, so it never names a component outside 0...255.
    return BorderLayer {width, BorderColorCoding::colorFromTriple(triple),
        BorderColorCoding::hex(triple.red, triple.green, triple.blue)};
}

} // namespace

namespace RenderConfigurationBuilder {

void applyLook(BorderConfiguration& configuration, const BorderLook& look)
{
    configuration.layers = {layer(look.primaryWidthUnit, look.primaryWidthPixel, look.primaryWidthPercent,
        look.primaryRed, look.primaryGreen, look.primaryBlue)};
    if (look.doubleBorderEnabled) {
        configuration.layers.append(layer(look.secondaryWidthUnit, look.secondaryWidthPixel,
            look.secondaryWidthPercent, look.secondaryRed, look.secondaryGreen, look.secondaryBlue));
    }

    static_cast<EngineLook&>(configuration) = look;

    configuration.outputAspectRatio = aspectRatio(look.outputAspectRatioPreset);
    // The nimbus background is not part of what the model renders; its values travel along as set (in
    // the engine look above) so the configuration still describes the user's whole look.
    configuration.outputBackgroundStyle = OutputBackgroundStyle::solid;
}

BorderConfiguration buildConfiguration(const AppSettings& settings,
    const std::optional<QUrl>& outputDirectory, std::optional<double> overrideJpegQuality,
    std::optional<OutputFormatMode> overrideOutputFormatMode)
{
    BorderConfiguration configuration;

    applyLook(configuration, settings.look());

    // The editor's adjustments and the crop tool only ever show in the live preview's signature; what
    // the model renders and writes is always the whole, unadjusted photo.
    configuration.imageEditSettings = ImageEditSettings::neutral();
    configuration.contentTransform = std::nullopt;

    configuration.overwriteOriginal = settings.overwriteOriginal();
    configuration.trashOriginalAfterExport = settings.exportModeEnabled();
    configuration.appendBorderInfoToFilename = settings.effectiveAppendBorderInfoToFilename();

    configuration.outputDirectory = outputDirectory;
    configuration.outputFormatMode = overrideOutputFormatMode.value_or(settings.outputFormatMode());
    configuration.jpegQuality = overrideJpegQuality.value_or(settings.jpegQuality());
    configuration.heicQuality = settings.heicQuality();
    configuration.pngCompression = settings.pngCompression();
    configuration.tiffCompressionMode = settings.tiffCompressionMode();
    configuration.outputMaxLongEdge = settings.outputMaxLongEdge();
    configuration.sharpenAfterDownscale = settings.sharpenAfterDownscale();
    configuration.preserveSharpnessOnCrop = settings.preserveSharpnessOnCrop();

    return configuration;
}

BorderConfiguration buildConfiguration(const AppSettings& settings,
    const std::optional<QUrl>& outputDirectory, std::optional<double> overrideJpegQuality,
    std::optional<OutputFormatMode> overrideOutputFormatMode,
    const std::optional<ImageContentTransform>& /*contentTransform*/,
    const std::optional<ImageEditSettings>& /*imageEditSettingsOverride*/)
{
    return buildConfiguration(settings, outputDirectory, overrideJpegQuality, overrideOutputFormatMode);
}

} // namespace RenderConfigurationBuilder
