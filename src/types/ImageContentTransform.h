#pragma once
// Crop and zoom of the photo inside its frame. zoom 1...4; offsets -1...1 of the room the zoom
// creates on that axis, in screen directions (+x moves the photo right, +y moves it down).

struct ImageContentTransform
{
    double zoom = 1;
    double offsetX = 0;
    double offsetY = 0;

    static constexpr ImageContentTransform identity() { return {}; }

    friend bool operator==(const ImageContentTransform&, const ImageContentTransform&) = default;
};
