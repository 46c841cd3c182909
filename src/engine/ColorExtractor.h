#pragma once
// Seven characteristic colours of a photo, for frames coloured from the photo itself. Pure; any thread.

#include <QColor>
#include <QImage>
#include <QList>
#include <QUrl>

#include <optional>

class ColorExtractor
{
public:
    struct Result
    {
        QColor dominant;
        QColor vibrant;
        QColor light;
        QColor dark;
        QColor edge;
        QColor average;
        QColor intense;

        // The seven in field order.
        QList<QColor> all() const { return {dominant, vibrant, light, dark, edge, average, intense}; }
    };

    // From a thumbnail of at most 64 pixels of the file's first image; none when it cannot be read.
    static std::optional<Result> extract(const QUrl& fileURL);
    // From a bitmap, stretched onto 64 x 64; none when no pixel is opaque enough.
    static std::optional<Result> extract(const QImage& image);
};
