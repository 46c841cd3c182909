#include "BorderProcessor+Adjustments+WorkingPicture.h"
#include "BorderProcessor+AdjustmentsInternal.h"
#include "ProcessorError.h"

#include <cmath>

using vips::VImage;

namespace BorderStages {

namespace {

// Floats that must be rounded between two lookups keep values up to twice white (an exposure or a
// white balance may push them there and a later step may bring them back) in 16 bits.
constexpr double roundingHeadroom = 2.0;
// Linear floats are rounded through a power curve, so that the deep shadows keep finer steps than
// the highlights, as in an encoded picture.
constexpr double roundingGamma = 2.4;
constexpr int roundingEntries = 65536;

VImage atLeastZero(const VImage& values)
{
    return (values < 0.0).ifthenelse(0.0, values);
}

} // namespace

WorkingPicture::WorkingPicture(const EngineImage& image)
    : m_source(image)
    , m_stored(image.hasAlpha() ? image.pixels.extract_band(0, VImage::option()->set("n", 3)) : image.pixels)
{
}

void WorkingPicture::convertToLinear()
{
    if (m_linear)
        return;
    m_pending.push_back(srgbToLinear);
    m_linear = true;
}

void WorkingPicture::convertToEncoded()
{
    if (!m_linear)
        return;
    m_pending.push_back(linearToSrgb);
    m_linear = false;
}

void WorkingPicture::map(std::function<double(double)> step)
{
    m_pending.push_back(std::move(step));
}

void WorkingPicture::transform(const std::function<VImage(const VImage&)>& step)
{
    VImage current = values();
    m_stored = current;
    m_storedAreCodes = false;
    m_storedLinear = m_linear;
    m_pending.clear();
    try {
        m_stored = step(current);
    } catch (const vips::VError&) {
        // A step that cannot be built is left out; the picture goes on as it was.
    }
}

VImage WorkingPicture::values() const
{
    return mapped(m_stored, false);
}

VImage WorkingPicture::mapped(const VImage& stored, bool toCodes) const
{
    const VipsBandFormat depth = m_source.pixels.format();
    const VipsBandFormat tableFormat = toCodes ? depth : VIPS_FORMAT_FLOAT;
    const auto chain = [this](double value) {
        for (const auto& step : m_pending)
            value = step(value);
        return value;
    };

    if (m_storedAreCodes) {
        const double maxValue = m_source.maxValue();
        const int entries = m_source.isDeep() ? 65536 : 256;
        return stored.maplut(
            lookupTable(entries, tableFormat, [&](int code) { return chain(code / maxValue); }));
    }
    if (m_pending.empty()) {
        if (!toCodes)
            return stored;
        // cast clips to the depth's range, so only the lower end needs a bound before rounding.
        return (atLeastZero(stored) * m_source.maxValue()).rint().cast(depth);
    }

    // Floats followed by curves: round them to 16-bit codes first and fold the decoding of the codes
    // into the table.
    const double top = roundingEntries - 1;
    VImage codes;
    std::function<double(int)> valueOfCode;
    if (m_storedLinear) {
        codes = (atLeastZero(stored) / roundingHeadroom).pow(1.0 / roundingGamma) * top;
        valueOfCode = [&](int code) { return roundingHeadroom * std::pow(code / top, roundingGamma); };
    } else {
        codes = atLeastZero(stored) / roundingHeadroom * top;
        valueOfCode = [&](int code) { return roundingHeadroom * code / top; };
    }
    codes = codes.rint().cast(VIPS_FORMAT_USHORT);
    return codes.maplut(
        lookupTable(roundingEntries, tableFormat, [&](int code) { return chain(valueOfCode(code)); }));
}

EngineImage WorkingPicture::finished() const
{
    try {
        VImage colour = mapped(m_stored, true);
        if (colour.bands() == 1)
            colour = VImage::bandjoin({colour, colour, colour});
        if (m_source.hasAlpha())
            colour = colour.bandjoin(m_source.pixels.extract_band(3));
        colour = colour.copy(VImage::option()->set("interpretation", m_source.pixels.interpretation()));
        return EngineImage {colour, m_source.workingProfile};
    } catch (const vips::VError&) {
        throw ProcessorError::renderFailed();
    }
}

} // namespace BorderStages
