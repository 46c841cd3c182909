#pragma once
// The source's metadata made true for an upright, resized output, and the one TIFF header field the
// encoder needs from a TIFF source (its compression).

#include <QByteArray>
#include <QString>

#include <optional>

namespace BorderStages {

// The compression tag (259) of the first image of a TIFF or BigTIFF file; none when the file is no
// TIFF, cannot be read, or has no such tag.
std::optional<int> readTiffCompression(const QString& path);

// An EXIF block (with or without its "Exif\0\0" header) whose orientation says 1 and whose pixel
// dimensions say width x height. Patched in place, so maker notes and offsets stay valid; a block
// that does not parse comes back unchanged.
QByteArray uprightExif(const QByteArray& exif, int width, int height);

// The same for an XMP packet: tiff:Orientation 1 and the EXIF pixel dimensions, in attribute or
// element form.
QByteArray uprightXmp(const QByteArray& xmp, int width, int height);

} // namespace BorderStages
