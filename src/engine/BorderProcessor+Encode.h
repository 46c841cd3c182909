#pragma once
// Encoding one finished image into a file: the file type an extension names, the encoder settings
// a configuration asks for, and the encoders with the source's metadata.

#include "BorderConfiguration.h"
#include "EngineImage.h"
#include "SourceInfo.h"

#include <QString>

#include <optional>

namespace BorderStages {

struct EncoderSettings
{
    enum class FileType { jpeg, png, tiff, bmp, gif, heic };

    FileType type = FileType::png;
    std::optional<double> quality; // 0.05...1, JPEG and HEIC
    std::optional<int> pngCompression; // 0...9
    std::optional<int> tiffCompression; // the TIFF tag value: 1 none, 5 LZW, 8 deflate, ...
};

// By the lowercased extension; anything unknown is PNG.
EncoderSettings::FileType destinationFileType(const QString& pathExtension);

// The settings for writing `pathExtension` with the given format. A configured format (not original,
// no overwrite) decides the compression; otherwise the extension does. A Quick Look JPEG uses 0.95.
EncoderSettings normalizedEncoderSettings(const QString& pathExtension, OutputFormatMode format,
    const BorderConfiguration& configuration, const SourceInfo& source, bool isQuickLook);

// Why an encode failed. `systemReason` is the system's own word on the failing write, open or close
// of the file (a full disk, a quota, an I/O error), taken on the calling thread at the failing call;
// empty when the encoder failed for a reason of its own, which `encoderMessage` then gives.
struct EncodeError
{
    QString systemReason;
    QString encoderMessage;
};

// Encodes to `path` with the working profile and the source's metadata, made true for the upright,
// resized pixels. 16 bits survive only in PNG and TIFF. Throws EncodeError on failure (the file may
// then be partly written: callers write to a temporary file).
void encodeImageFile(
    const EngineImage& image, const QString& path, const EncoderSettings& settings, const SourceInfo& source);

// A 24-bit BMP (alpha dropped over black), for systems whose libvips has no ImageMagick saver.
// Throws vips::VError.
void writeBmpFile(const vips::VImage& pixels, const QString& path);

} // namespace BorderStages
