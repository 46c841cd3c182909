#pragma once
// What the engine reads of a source file before decoding it: size, orientation, depth, embedded
// profile and metadata. The writing stage copies the metadata into the output.

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

struct SourceInfo
{
    QUrl url;
    QString path;
    bool readable = false; // false: the file could not be opened as an image; the rest is defaults
    QString loader; // the libvips loader: "jpegload", "pngload", "tiffload", "heifload", ...
    int width = 0; // as stored, before the orientation is applied
    int height = 0;
    int bands = 0;
    int bitsPerSample = 8; // from the file's header (a 12-bit TIFF says 12)
    int orientation = 1; // EXIF convention 1...8; 1 when the file has none or an invalid one
    QByteArray iccProfile; // the embedded profile, any colour model
    QByteArray exif; // raw EXIF block
    QByteArray xmp; // XMP packet
    QByteArray iptc;
    double xResolution = 0; // pixels per millimetre as libvips reports them; 0 when unknown
    double yResolution = 0;
    std::optional<int> tiffCompression; // the TIFF compression tag of a TIFF source
};
