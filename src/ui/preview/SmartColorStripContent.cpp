/*
 * Turns the strip's settings into what is drawn and spoken. With two frames every answer comes
 * from the pair index, otherwise from the mode, and the setting not in use is ignored. Lookups go
 * through SmartColorPair::atIndex, whose empty result leads to no rings and the "Off" text. The
 * ghost text is built from the candidate list and depends on its order.
 */
#include "SmartColorStripContent.h"

#include "L10n.h"
#include "SmartColorModeLabel.h"
#include "SmartColorPair.h"

namespace {

constexpr int pairCount = int(SmartColorPair::all.size());

int chipOf(SmartColorMode mode)
{
    // Raw value 1 maps to chip 0 and raw value 7 to chip 6. The mode none has no chip, so
    // activeChipIndices returns before asking for it.
    return int(mode) - 1;
}

} // namespace

bool SmartColorStripContent::isActive() const
{
    if (doubleBorderEnabled)
        return SmartColorPair::atIndex(autoPairIndex).has_value();
    return autoMode != SmartColorMode::none;
}

std::optional<int> SmartColorStripContent::currentPosition() const
{
    if (!doubleBorderEnabled)
        return int(autoMode);
    // 0 passes, as the first dot stands for no pair. The range is checked before the cast, so a
    // huge stored index cannot be narrowed into a valid position.
    if (autoPairIndex < 0 || autoPairIndex > pairCount)
        return std::nullopt;
    return int(autoPairIndex);
}

QSet<int> SmartColorStripContent::activeChipIndices() const
{
    if (doubleBorderEnabled) {
        const std::optional<SmartColorPair> pair = SmartColorPair::atIndex(autoPairIndex);
        if (!pair)
            return {};
        return {chipOf(pair->primaryMode), chipOf(pair->secondaryMode)};
    }
    if (autoMode == SmartColorMode::none)
        return {};
    return {chipOf(autoMode)};
}

QString SmartColorStripContent::pairLabel(long long oneBasedIndex)
{
    const std::optional<SmartColorPair> pair = SmartColorPair::atIndex(oneBasedIndex);
    if (!pair)
        return {};
    return QStringLiteral("\u2460 ") + pillLabel(pair->primaryMode) + QStringLiteral("  \u2461 ")
        + pillLabel(pair->secondaryMode);
}

QString SmartColorStripContent::autoPillLabel() const
{
    if (doubleBorderEnabled) {
        // An index without a pair falls through to "Off" at the end; autoMode is not consulted
        // while two frames are on.
        if (SmartColorPair::atIndex(autoPairIndex))
            return pairLabel(autoPairIndex);
    } else if (autoMode != SmartColorMode::none) {
        return pillLabel(autoMode);
    }
    return L10n::t(L10nKey::smartColorOff);
}

QString SmartColorStripContent::spokenPillLabel() const
{
    if (doubleBorderEnabled) {
        if (const std::optional<SmartColorPair> pair = SmartColorPair::atIndex(autoPairIndex))
            return L10n::tf(
                L10nKey::smartColorPairA11yFmt, pillLabel(pair->primaryMode), pillLabel(pair->secondaryMode));
    } else if (autoMode != SmartColorMode::none) {
        return L10n::tf(L10nKey::smartColorModeA11yFmt, pillLabel(autoMode));
    }
    return L10n::tf(L10nKey::smartColorModeA11yFmt, L10n::t(L10nKey::smartColorOff));
}

QStringList SmartColorStripContent::pillLabelCandidates() const
{
    QStringList candidates;
    if (doubleBorderEnabled) {
        for (int index = 1; index <= pairCount; ++index)
            candidates.append(pairLabel(index));
    } else {
        for (SmartColorMode mode : allSmartColorModes)
            if (mode != SmartColorMode::none)
                candidates.append(pillLabel(mode));
    }
    // Must stay last: pillGhostText takes the last entry as the "Off" text.
    candidates.append(L10n::t(L10nKey::smartColorOff));
    return candidates;
}

QString SmartColorStripContent::pillGhostText() const
{
    const QStringList candidates = pillLabelCandidates();
    const QString off = candidates.last();
    QString longest;
    // Stops before the "Off" entry. Length is the QString size, and the first of equally long
    // labels is kept: sizes 5, 9, 9 pick the second label.
    for (qsizetype index = 0; index + 1 < candidates.size(); ++index)
        if (candidates[index].size() > longest.size())
            longest = candidates[index];
    return longest.size() > off.size() ? longest : off;
}
