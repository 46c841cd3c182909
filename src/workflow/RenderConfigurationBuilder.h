#pragma once
// The render configuration every render of the model starts from, built from the settings as they are
// at that moment. Pure: reads the settings once and changes nothing. Main thread (it reads AppSettings);
// the configuration it returns is a plain value that background renders take by value.

#include "BorderConfiguration.h"
#include "BorderLook.h"
#include "ImageContentTransform.h"
#include "ImageEditSettings.h"
#include "SettingEnums.h"

#include <QUrl>

#include <optional>

class AppSettings;

namespace RenderConfigurationBuilder {

// The rings, colours, corners, shadow, black-and-white look, aspect and output settings of `settings`,
// with the given output folder (absent: beside the source) and the given quality and format overrides.
// Always neutral adjustments, no crop and the solid background, whatever the settings hold: the
// adjustments, the crop and the nimbus background never reach what the model renders.
BorderConfiguration buildConfiguration(const AppSettings& settings,
    const std::optional<QUrl>& outputDirectory = std::nullopt,
    std::optional<double> overrideJpegQuality = std::nullopt,
    std::optional<OutputFormatMode> overrideOutputFormatMode = std::nullopt);

// The look's part of a configuration: its rings (the outer one only with the double frame; channels
// limited to 0...255, widths as they are), corners, shadow, black-and-white look, aspect and nimbus
// values, on the solid background the model always renders on. The one place where a look becomes
// what the engine draws, for the settings' look and for a preview image's own.
void applyLook(BorderConfiguration& configuration, const BorderLook& look);

// The same configuration for callers that hold the preview image's crop and adjustments (the batch's
// crop decision, the clipboard copy): both are accepted and deliberately dropped, so the result equals
// the one above.
BorderConfiguration buildConfiguration(const AppSettings& settings,
    const std::optional<QUrl>& outputDirectory, std::optional<double> overrideJpegQuality,
    std::optional<OutputFormatMode> overrideOutputFormatMode,
    const std::optional<ImageContentTransform>& contentTransform,
    const std::optional<ImageEditSettings>& imageEditSettingsOverride);

} // namespace RenderConfigurationBuilder
