#pragma once
// The colour of a picture on its way through the adjustments, with its alpha set aside.

#include "EngineImage.h"

#include <functional>
#include <vector>

namespace BorderStages {

// Steps that pass every channel through the same curve (transfer functions, exposure, tone curves)
// are collected and applied together as one lookup table: a chain of them costs one pass and rounds
// once. Steps that mix channels or look at neighbours (`transform`) take the values as floats.
//
// Values are on the display scale (0 black, 1 white, above 1 brighter than white) and either
// sRGB-encoded or linear; the picture tracks which, because values it has to round between two
// lookups are kept in an encoded form so that shadows keep their precision. Alpha is never touched.
class WorkingPicture
{
public:
    explicit WorkingPicture(const EngineImage& image);

    bool isLinear() const { return m_linear; }
    // Adds the sRGB decoding (or encoding) of every channel; a no-op when already there.
    void convertToLinear();
    void convertToEncoded();
    // Adds a per-channel step in the current encoding.
    void map(std::function<double(double)> step);

    // Replaces the values with `step` of them (floats, 1 or 3 bands, same encoding). A step that
    // libvips refuses leaves the values as they were.
    void transform(const std::function<vips::VImage(const vips::VImage&)>& step);

    // The picture at the depth it came in, with its alpha and its interpretation. Throws
    // ProcessorError::renderFailed when libvips cannot build the result.
    EngineImage finished() const;

private:
    vips::VImage values() const;
    vips::VImage mapped(const vips::VImage& stored, bool toCodes) const;

    EngineImage m_source;
    vips::VImage m_stored; // the input's integer codes until the first transform, floats after
    bool m_storedAreCodes = true;
    bool m_storedLinear = false;
    bool m_linear = false;
    std::vector<std::function<double(double)>> m_pending;
};

} // namespace BorderStages
