/*
 * Maps a canvas shape to its width-to-height number, its button text and its quarter-turned twin,
 * through three separate switches over the same enum. No switch has a default branch, so a
 * compiler that warns about unhandled cases can point out a new one; the return after each switch
 * serves only values outside the enum. The three answers for a case must agree, and the ratios of
 * twins are reciprocals: 4:5 gives 0.8, 5:4 gives 1.25, and their product is 1.
 */
#include "OutputAspectRatioPreset.h"

std::optional<double> aspectRatio(OutputAspectRatioPreset preset)
{
    using P = OutputAspectRatioPreset;
    switch (preset) {
    case P::original:
        return std::nullopt;
    case P::square1x1:
        return 1.0;
    case P::portrait4x5:
        return 0.8;
    case P::landscape5x4:
        return 1.25;
    case P::story9x16:
        return 0.5625;
    case P::landscape16x9:
        // The operands must be floating point: 16 / 9 in integers would give 1, a square.
        return 16.0 / 9.0;
    case P::classic3x2:
        return 1.5;
    case P::portrait2x3:
        return 2.0 / 3.0;
    case P::classic4x3:
        return 4.0 / 3.0;
    case P::portrait3x4:
        return 0.75;
    case P::landscape7x5:
        return 1.4;
    case P::portrait5x7:
        return 5.0 / 7.0;
    case P::instagramLandscape191x1:
        // Here the label's 1.91 is the ratio itself, so a canvas 1910 wide is 1000 high; the twin
        // below inverts it to about 0.524.
        return 1.91;
    case P::instagramPortrait1x191:
        return 1.0 / 1.91;
    }
    // A number outside the enum reads like `original`: no ratio.
    return std::nullopt;
}

QString shortLabel(OutputAspectRatioPreset preset)
{
    using P = OutputAspectRatioPreset;
    switch (preset) {
    case P::original:
        return QStringLiteral("Original");
    case P::square1x1:
        return QStringLiteral("1:1");
    case P::portrait4x5:
        return QStringLiteral("4:5");
    case P::landscape5x4:
        return QStringLiteral("5:4");
    case P::story9x16:
        return QStringLiteral("9:16");
    case P::landscape16x9:
        return QStringLiteral("16:9");
    case P::classic3x2:
        return QStringLiteral("3:2");
    case P::portrait2x3:
        return QStringLiteral("2:3");
    case P::classic4x3:
        return QStringLiteral("4:3");
    case P::portrait3x4:
        return QStringLiteral("3:4");
    case P::landscape7x5:
        return QStringLiteral("7:5");
    case P::portrait5x7:
        return QStringLiteral("5:7");
    case P::instagramLandscape191x1:
        return QStringLiteral("1.91:1");
    case P::instagramPortrait1x191:
        return QStringLiteral("1:1.91");
    }
    return {};
}

// The pairs are mapped in both directions, so swapping twice returns the starting preset.
// `original` has no ratio to invert and a square is its own twin, so both map to themselves.
OutputAspectRatioPreset swappedOrientation(OutputAspectRatioPreset preset)
{
    using P = OutputAspectRatioPreset;
    switch (preset) {
    case P::original:
        return P::original;
    case P::square1x1:
        return P::square1x1;
    case P::portrait4x5:
        return P::landscape5x4;
    case P::landscape5x4:
        return P::portrait4x5;
    case P::story9x16:
        return P::landscape16x9;
    case P::landscape16x9:
        return P::story9x16;
    case P::classic3x2:
        return P::portrait2x3;
    case P::portrait2x3:
        return P::classic3x2;
    case P::classic4x3:
        return P::portrait3x4;
    case P::portrait3x4:
        return P::classic4x3;
    case P::landscape7x5:
        return P::portrait5x7;
    case P::portrait5x7:
        return P::landscape7x5;
    case P::instagramLandscape191x1:
        return P::instagramPortrait1x191;
    case P::instagramPortrait1x191:
        return P::instagramLandscape191x1;
    }
    return preset;
}
