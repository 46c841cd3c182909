/*
 * Converts between the divider's position and the trailing pane's share, holding both to one pair
 * of limits. The result of limits() is passed to leadingWidthFor() and fractionFor(), while
 * constrainedDividerPosition() works it out for itself.
 */
#include "SplitGeometry.h"

#include <algorithm>
#include <cmath>

namespace SplitGeometry {

namespace {

constexpr double smallestShare = 0.16;
constexpr double largestShare = 0.8;
constexpr double halfSnap = 0.03;

} // namespace

Limits limits(double sharedWidth, double minLeadingWidth, double minTrailingWidth)
{
    // With 1000 shared and minimums of 300 leading and 250 trailing, lower is 0.25 and upper 1 -
    // 0.3 = 0.7.
    const double lower = std::min(std::max(minTrailingWidth / sharedWidth, smallestShare), largestShare);
    const double upper = std::min(std::max(lower, 1 - minLeadingWidth / sharedWidth), largestShare);
    return {lower, upper};
}

double clamped(double fraction, Limits limits)
{
    return std::min(std::max(fraction, limits.lower), limits.upper);
}

double leadingWidthFor(double fraction, double sharedWidth, Limits limits)
{
    return sharedWidth * (1 - clamped(fraction, limits));
}

double fractionFor(double trailingWidth, double sharedWidth, Limits limits)
{
    double share = trailingWidth / sharedWidth;
    // Of 1000, a pane of 480 becomes 0.5, while 460 stays 0.46.
    if (std::abs(share - 0.5) < halfSnap)
        share = 0.5;
    return clamped(share, limits);
}

double constrainedDividerPosition(
    double proposed, double boundsWidth, double dividerWidth, double minLeadingWidth, double minTrailingWidth)
{
    // At least 1, because limits() divides by it.
    const double shared = std::max(1.0, boundsWidth - dividerWidth);
    const Limits range = limits(shared, minLeadingWidth, minTrailingWidth);
    // The ends swap: the largest trailing share leaves the smallest leading width. Shares of 0.25
    // to 0.7 of 1000 let the divider go from 300 to 750.
    const double smallest = std::max(0.0, shared - range.upper * shared);
    const double largest = std::max(0.0, shared - range.lower * shared);
    return std::min(std::max(proposed, smallest), largest);
}

bool dividerNeedsMove(double currentLeadingWidth, double wantedLeadingWidth, bool force)
{
    return force || std::abs(currentLeadingWidth - wantedLeadingWidth) > 0.5;
}

bool fractionNeedsWrite(double fraction, double storedFraction)
{
    return std::abs(fraction - storedFraction) > 0.0005;
}

} // namespace SplitGeometry
