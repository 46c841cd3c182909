#pragma once
// Small pictures for the engine's stage tests, built in memory.

#include "EngineImage.h"
#include "ResolvedLayer.h"
#include "SourceInfo.h"

#include <QColor>

#include <functional>
#include <vector>

namespace EnginePictures {

using Pixel = std::vector<double>;

// One colour all over, given in the picture's own scale (0...255, or 0...65535 when deep), in sRGB.
// Lazy: nothing is computed until a stage asks for pixels, so large canvases cost nothing.
EngineImage solid(int width, int height, const Pixel& rgb, bool deep = false);

// solid(), held in memory, for the stages that read it pixel by pixel or insert into it.
EngineImage solidInMemory(int width, int height, const Pixel& rgb, bool deep = false);

// The pixel (x, y) is `pixelAt(x, y)`, components on the display scale 0...1 (3 or 4 of them), held
// in memory. `workingProfile` is carried along unread.
EngineImage painted(int width, int height, bool deep, const std::function<Pixel(int, int)>& pixelAt,
    const QByteArray& workingProfile = QByteArray("working profile"));

// A photo-like 8-bit gradient (ImageFixtures::photo) in sRGB.
EngineImage photo(int width, int height);

// The pixel (x, y), its components divided by the picture's own maximum: on the display scale 0...1.
Pixel scaledPixel(const EngineImage& image, int x, int y);

// The components, five decimals each, for a failure's message.
QByteArray describe(const Pixel& pixel);

// One ring of that width in pixels and colour.
ResolvedLayer ring(int width, const QColor& color = Qt::white);

// What the loader tells the writing stage about a file it could read, with nothing else known.
SourceInfo readableSource(const QString& path);

} // namespace EnginePictures
