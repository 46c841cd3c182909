/*
 * Turns a 64-bit seed into a look through one fixed sequence of draws. randomLookForFile mixes the
 * path into the base seed, and drawLook runs a fresh generator through frames, corners, shadow and
 * aspect. The configuration form keeps the frames as drawn layers, the look form as separate
 * fields, but both use the same draws. Since the draws share one state, adding, dropping or
 * reordering one changes what a seed gives from there on.
 */
#include "RandomBorderStyleFactory.h"

#include "BorderColorCoding.h"

#include <cmath>

namespace RandomBorderStyleFactory {

// Seed 0 is swapped for a fixed state, so it gives the same sequence as a seed equal to that
// constant.
SeededGenerator::SeededGenerator(quint64 seed)
    : m_state(seed == 0 ? 0x9E3779B97F4A7C15ULL : seed)
{
}

quint64 SeededGenerator::next()
{
    // The state is a plain counter that wraps at 64 bits; as the step is odd, it passes through
    // every 64-bit value before repeating. The mixing below works on a copy and never feeds back
    // into it.
    m_state += 0x9E3779B97F4A7C15ULL;
    quint64 z = m_state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

quint64 SeededGenerator::next(quint64 upperBound)
{
    using u128 = unsigned __int128;
    // The high half of the 128-bit product is the result. With upperBound 5 and a draw of 2^63 the
    // product is 2.5 * 2^64, so the result is 2.
    u128 product = static_cast<u128>(next()) * upperBound;
    if (static_cast<quint64>(product) < upperBound) {
        // Wraps to 2^64 - upperBound, so the threshold is 2^64 mod upperBound. Low halves below it
        // are redrawn, since they would make some results likelier than others; for upperBound 5
        // the threshold is 1, and only a low half of 0 is redrawn. The threshold is always below
        // upperBound, so the outer test skips the division in the usual case.
        const quint64 threshold = (0 - upperBound) % upperBound;
        while (static_cast<quint64>(product) < threshold)
            product = static_cast<u128>(next()) * upperBound;
    }
    return static_cast<quint64>(product >> 64);
}

double SeededGenerator::real(double lower, double upper)
{
    constexpr quint64 steps = 1ULL << 53;
    // One more value than there are steps, so that upper itself can be drawn; it is returned
    // directly rather than through the rounding below. For 0.6 to 8.0, r = 2^52 gives 4.3.
    const quint64 r = next(steps + 1);
    if (r == steps)
        return upper;
    return (upper - lower) * (static_cast<double>(r) * 0x1p-53) + lower;
}

qint64 SeededGenerator::integer(qint64 lower, qint64 upper)
{
    // The + 1 makes upper reachable: 8 to 160 draws from 153 values, 0 to 152, and shifts them by
    // 8. upper must not be below lower.
    return lower + static_cast<qint64>(next(static_cast<quint64>(upper - lower + 1)));
}

int SeededGenerator::coin()
{
    return static_cast<int>((next() >> 17) & 1);
}

namespace {

// Hue, saturation and brightness in 0...1 to sRGB.
QColor colorFromHSB(double hue, double saturation, double brightness)
{
    // Hue 1 is the same red as hue 0. Hue 0.5 gives sector 3 and f = 0, so q equals the brightness
    // and the result is a cyan.
    const double sector = hue >= 1.0 ? 0.0 : hue * 6.0;
    const int index = static_cast<int>(std::floor(sector)) % 6;
    const double f = sector - std::floor(sector);
    const double p = brightness * (1 - saturation);
    const double q = brightness * (1 - saturation * f);
    const double t = brightness * (1 - saturation * (1 - f));
    double r = brightness, g = t, b = p;
    switch (index) {
    case 0:
        r = brightness, g = t, b = p;
        break;
    case 1:
        r = q, g = brightness, b = p;
        break;
    case 2:
        r = p, g = brightness, b = t;
        break;
    case 3:
        r = p, g = q, b = brightness;
        break;
    case 4:
        r = t, g = p, b = brightness;
        break;
    default:
        r = brightness, g = p, b = q;
        break;
    }
    return QColor::fromRgbF(float(r), float(g), float(b), 1);
}

// A grey takes two draws, a colour four.
QColor randomColor(SeededGenerator& generator)
{
    if (generator.real(0, 1) < 0.56) {
        const double white = generator.real(0.06, 0.96);
        return QColor::fromRgbF(float(white), float(white), float(white), 1);
    }
    const double hue = generator.real(0, 1);
    const double saturation = generator.real(0.18, 0.82);
    const double brightness = generator.real(0.56, 0.99);
    return colorFromHSB(hue, saturation, brightness);
}

WidthSpec randomWidthSpec(SeededGenerator& generator)
{
    if (generator.coin() == 0)
        return WidthSpec::pixel(static_cast<int>(generator.integer(8, 160)));
    return WidthSpec::percent(generator.real(0.6, 8.0));
}

BorderLayer randomLayer(SeededGenerator& generator)
{
    BorderLayer layer;
    layer.color = randomColor(generator);
    layer.width = randomWidthSpec(generator);
    // The label is made from whole components, while the layer's colour keeps the finer drawn
    // value.
    const RGBTriple triple = BorderColorCoding::rgbComponents(layer.color);
    layer.label = BorderColorCoding::hex(triple.red, triple.green, triple.blue);
    return layer;
}

// Every draw of a look, in the one order that stored seeds rely on: the frames, returned as drawn,
// then the corners, the shadow and, now and then, a new aspect, written into `look`.
QList<BorderLayer> drawLook(
    BorderLook& look, quint64 seed, OutputAspectRatioPreset baseAspectPreset, OutputAspectMode baseAspectMode)
{
    SeededGenerator generator(seed);

    // Drawn before any frame, as it decides how many follow; a second frame uses up draws and so
    // moves the corners, shadow and aspect to later ones.
    const bool twoFrames = generator.real(0, 1) < 0.52;
    QList<BorderLayer> frames = {randomLayer(generator)};
    if (twoFrames)
        frames.append(randomLayer(generator));

    // One draw picks one of three styles, so rounded and beveled never come together: 0.3 gives
    // neither, 0.6 rounded, 0.9 beveled.
    const double cornerStyle = generator.real(0, 1);
    look.roundedCornersEnabled = cornerStyle >= 0.5 && cornerStyle < 0.82;
    look.beveledCornersEnabled = cornerStyle >= 0.82;
    // Radius and depth are drawn even when their corner style is off, as are the shadow's values
    // below, so the switches do not shift the later draws.
    look.cornerRadiusPercent = generator.real(0, 34);
    look.bevelDepthPercent = generator.real(0, 34);
    // The short circuit matters: this draw is taken only for two frames with rounded corners.
    // Taking it in every case would change the shadow and aspect of other seeds.
    look.roundedCornersOuterBorderStraight
        = twoFrames && look.roundedCornersEnabled && generator.real(0, 1) < 0.35;

    look.shadowEnabled = generator.real(0, 1) < 0.28;
    look.shadowOffsetPercent = generator.real(0, 5.5);
    look.shadowBlurPercent = generator.real(0, 6.5);
    look.shadowOpacityPercent = generator.real(12, 62);
    look.shadowAngleDegrees = generator.real(0, 360);

    OutputAspectRatioPreset preset = baseAspectPreset;
    OutputAspectMode mode = baseAspectMode;
    if (generator.real(0, 1) < 0.3) {
        // The pick indexes this list in the order of allCases, so adding or reordering presets
        // changes which one a seed gives. Leaving out the starting preset makes sure that a drawn
        // one differs from it.
        QList<OutputAspectRatioPreset> candidates;
        for (const OutputAspectRatioPreset candidate : allCases<OutputAspectRatioPreset>()) {
            if (candidate != OutputAspectRatioPreset::original && candidate != baseAspectPreset)
                candidates.append(candidate);
        }
        preset
            = candidates.at(static_cast<qsizetype>(generator.next(static_cast<quint64>(candidates.size()))));
        mode = generator.coin() == 0 ? OutputAspectMode::fit : OutputAspectMode::fill;
    }
    // Polaroid comes last and replaces the mode, drawn or given. A preset other than original is
    // kept; original is swapped for one of the listed shapes, whose order also decides what a seed
    // gives.
    if (generator.real(0, 1) < 0.12) {
        mode = OutputAspectMode::polaroid;
        if (preset == OutputAspectRatioPreset::original) {
            static constexpr std::array polaroidShapes {
                OutputAspectRatioPreset::classic3x2,
                OutputAspectRatioPreset::portrait4x5,
                OutputAspectRatioPreset::square1x1,
                OutputAspectRatioPreset::classic4x3,
                OutputAspectRatioPreset::portrait3x4,
            };
            preset = polaroidShapes[generator.next(polaroidShapes.size())];
        }
    }
    look.outputAspectRatioPreset = preset;
    look.outputAspectMode = mode;
    return frames;
}

// A drawn frame as the look keeps it: its width in the unit it was drawn in (the other unit's value
// stays as it was) and its colour as whole components.
void setFrame(
    WidthUnit& unit, int& pixels, double& percent, int& red, int& green, int& blue, const BorderLayer& frame)
{
    if (frame.width.isPixel()) {
        unit = WidthUnit::pixel;
        pixels = frame.width.pixels();
    } else {
        unit = WidthUnit::percent;
        percent = frame.width.percentValue();
    }
    const RGBTriple triple = BorderColorCoding::rgbComponents(frame.color);
    red = triple.red;
    green = triple.green;
    blue = triple.blue;
}

} // namespace

BorderConfiguration randomizedBorderConfiguration(const BorderConfiguration& base, quint64 seed,
    OutputAspectRatioPreset baseAspectPreset, OutputAspectMode baseAspectMode)
{
    // The look's values the engine takes as they are start as the base's; the draw replaces the
    // corners, the shadow and the aspect mode, the rest (black and white, nimbus) stays.
    BorderLook drawn;
    static_cast<EngineLook&>(drawn) = base;
    BorderConfiguration result = base;
    result.layers = drawLook(drawn, seed, baseAspectPreset, baseAspectMode);
    // The frames above keep their colours exactly as drawn, finer than the settings' whole
    // components.
    static_cast<EngineLook&>(result) = drawn;
    // The configuration holds a ratio where the look holds a preset, so it is derived again from
    // the drawn preset.
    result.outputAspectRatio = aspectRatio(drawn.outputAspectRatioPreset);
    return result;
}

BorderLook randomizedLook(const BorderLook& base, quint64 seed, OutputAspectRatioPreset baseAspectPreset,
    OutputAspectMode baseAspectMode)
{
    BorderLook look = base;
    const QList<BorderLayer> frames = drawLook(look, seed, baseAspectPreset, baseAspectMode);
    setFrame(look.primaryWidthUnit, look.primaryWidthPixel, look.primaryWidthPercent, look.primaryRed,
        look.primaryGreen, look.primaryBlue, frames.at(0));
    look.doubleBorderEnabled = frames.size() >= 2;
    if (look.doubleBorderEnabled) {
        setFrame(look.secondaryWidthUnit, look.secondaryWidthPixel, look.secondaryWidthPercent,
            look.secondaryRed, look.secondaryGreen, look.secondaryBlue, frames.at(1));
    }
    return look;
}

BorderConfiguration randomLookForFile(
    const BorderConfiguration& base, quint64 baseSeed, const QString& path, const RandomLookAspect& aspect)
{
    BorderConfiguration look
        = randomizedBorderConfiguration(base, perFileSeed(baseSeed, path), aspect.preset, aspect.mode);
    // Passing the aspect as the starting point is not enough, because the draw may replace it.
    // Writing it back afterwards keeps the user's choice and leaves the frames, corners and shadow
    // of this seed as they are.
    if (aspect.chosenByUser) {
        look.outputAspectRatio = aspectRatio(aspect.preset);
        look.outputAspectMode = aspect.mode;
    }
    return look;
}

BorderLook randomLookForFile(
    const BorderLook& base, quint64 baseSeed, const QString& path, const RandomLookAspect& aspect)
{
    BorderLook look = randomizedLook(base, perFileSeed(baseSeed, path), aspect.preset, aspect.mode);
    if (aspect.chosenByUser) {
        look.outputAspectRatioPreset = aspect.preset;
        look.outputAspectMode = aspect.mode;
    }
    return look;
}

quint64 fnv1a64(const QString& text)
{
    quint64 hash = 0xCBF29CE484222325ULL;
    for (const char byte : text.toUtf8()) {
        // Through unsigned char, because a signed char above 127 would be sign-extended and flip
        // the upper bits of the hash as well.
        hash ^= static_cast<unsigned char>(byte);
        hash *= 0x100000001B3ULL;
    }
    return hash;
}

quint64 perFileSeed(quint64 baseSeed, const QString& path)
{
    // Multiplying by an odd number is one-to-one in 64 bits, so under one base seed paths with
    // different hashes get different seeds. The path counts as text: two spellings of the same
    // file give two seeds.
    return baseSeed ^ (fnv1a64(path) * 0xD6E8FEB86659FD93ULL);
}

OutputAspectRatioPreset resolveAspectPreset(std::optional<double> ratio)
{
    if (!ratio)
        return OutputAspectRatioPreset::original;
    // A full pass for a match comes first, so a preset within the tolerance wins even if a later
    // one is closer still.
    for (const OutputAspectRatioPreset preset : allCases<OutputAspectRatioPreset>()) {
        if (const std::optional<double> candidate = aspectRatio(preset);
            candidate && std::abs(*candidate - *ratio) < 0.000001)
            return preset;
    }
    OutputAspectRatioPreset nearest = OutputAspectRatioPreset::original;
    double nearestDistance = std::numeric_limits<double>::infinity();
    for (const OutputAspectRatioPreset preset : allCases<OutputAspectRatioPreset>()) {
        const std::optional<double> candidate = aspectRatio(preset);
        if (!candidate)
            continue;
        const double distance = std::abs(*candidate - *ratio);
        // A NaN or infinite ratio never passes this test and ends as original.
        if (distance < nearestDistance) {
            nearest = preset;
            nearestDistance = distance;
        }
    }
    return nearest;
}

} // namespace RandomBorderStyleFactory
