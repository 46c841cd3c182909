#pragma once
// The random look of one image, derived only from a 64-bit seed, so the live preview and the batch
// give a file the same look draw for draw. Pure; callable from any thread.

#include "BorderConfiguration.h"
#include "BorderLook.h"
#include "OutputAspectRatioPreset.h"

#include <QString>
#include <QtGlobal>

namespace RandomBorderStyleFactory {

// SplitMix64 with Lemire's bounded draws. One generator serves one whole derivation.
class SeededGenerator
{
public:
    explicit SeededGenerator(quint64 seed);
    quint64 next();
    quint64 next(quint64 upperBound); // uniform in 0 ... upperBound - 1; upperBound >= 1
    double real(double lower, double upper); // uniform in the closed interval
    qint64 integer(qint64 lower, qint64 upper); // uniform in the closed range
    int coin(); // bit 17 of one output
    quint64 state() const { return m_state; }

private:
    quint64 m_state;
};

// The base configuration with a new frame count, frame widths and colours, corners, shadow and, now
// and then, a new output aspect. The base's own aspect fields are not read: the given preset and
// mode are the starting point.
BorderConfiguration randomizedBorderConfiguration(const BorderConfiguration& base, quint64 seed,
    OutputAspectRatioPreset baseAspectPreset, OutputAspectMode baseAspectMode);

// The same draws over a look: its frames take the drawn widths, each in the unit it was drawn in (the
// other unit's value stays), and the drawn colours as whole components; a second frame that is not
// drawn keeps its values for when it comes back. Every field that is not drawn stays the base's.
BorderLook randomizedLook(const BorderLook& base, quint64 seed, OutputAspectRatioPreset baseAspectPreset,
    OutputAspectMode baseAspectMode);

// Where a file's random look takes its output aspect from.
struct RandomLookAspect
{
    OutputAspectRatioPreset preset = OutputAspectRatioPreset::original;
    OutputAspectMode mode = OutputAspectMode::fit;
    // The user set this aspect after the look was drawn: every file keeps it instead of drawing one
    // of its own, as the preview shows it.
    bool chosenByUser = false;
};

// The random look of the file at this path under the base seed: the one derivation the preview and
// the batch share, so a file cannot look one way on screen and another way on disk.
BorderConfiguration randomLookForFile(
    const BorderConfiguration& base, quint64 baseSeed, const QString& path, const RandomLookAspect& aspect);
BorderLook randomLookForFile(
    const BorderLook& base, quint64 baseSeed, const QString& path, const RandomLookAspect& aspect);

// 64-bit FNV-1a of the text's UTF-8 bytes.
quint64 fnv1a64(const QString& text);

// The one rule by which the preview and the batch seed a file's look.
quint64 perFileSeed(quint64 baseSeed, const QString& path);

// The preset of a configuration's ratio: none is original; else an exact match (within 1e-6), else
// the nearest, the first in declaration order on a tie.
OutputAspectRatioPreset resolveAspectPreset(std::optional<double> ratio);

} // namespace RandomBorderStyleFactory
