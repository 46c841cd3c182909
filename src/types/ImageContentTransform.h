#pragma once
// Crop and zoom of the photo inside its frame. zoom 1...4; offsets -1...1 of the room the zoom
// creates on that axis, in screen directions (+x moves the photo right, +y moves it down).

#include <algorithm>

struct ImageContentTransform
{
    double zoom = 1;
    double offsetX = 0;
    double offsetY = 0;

    static constexpr ImageContentTransform identity() { return {}; }

    // Each value limited to its range.
    constexpr ImageContentTransform clamped() const
    {
        return {std::clamp(zoom, 1.0, 4.0), std::clamp(offsetX, -1.0, 1.0), std::clamp(offsetY, -1.0, 1.0)};
    }

    friend bool operator==(const ImageContentTransform&, const ImageContentTransform&) = default;
};
