#pragma once
// The arithmetic of the two-pane split: how far the trailing pane's share of the width may go, where
// the divider goes for a share, and which share a divider position stands for. W is always the width
// the two panes share, the view's width less the divider.

namespace SplitGeometry {

// The trailing pane's share stays within [lower, upper]: never under 16 % or over 80 % of W, never
// narrower than its minimum while W allows it, and the leading pane never narrower than its minimum
// unless the trailing minimum already takes the room (the lower limit wins).
struct Limits
{
    double lower;
    double upper;
};
Limits limits(double sharedWidth, double minLeadingWidth, double minTrailingWidth);

// `fraction` raised to the lower limit, then lowered to the upper one.
double clamped(double fraction, Limits limits);

// The leading pane's width, which is the divider's position, for a stored share.
double leadingWidthFor(double fraction, double sharedWidth, Limits limits);

// The share a trailing pane of `trailingWidth` stands for: within 0.03 of a half it is exactly a
// half, so an even split survives rounding to whole pixels; then clamped.
double fractionFor(double trailingWidth, double sharedWidth, Limits limits);

// Where a divider dragged to `proposed` may go in a view `boundsWidth` wide.
double constrainedDividerPosition(double proposed, double boundsWidth, double dividerWidth,
    double minLeadingWidth, double minTrailingWidth);

// The tolerances that keep the divider and the stored share from chasing each other: the divider
// moves only when it is more than half a pixel off, the share is written only when it changes by
// more than 0.0005.
bool dividerNeedsMove(double currentLeadingWidth, double wantedLeadingWidth, bool force);
bool fractionNeedsWrite(double fraction, double storedFraction);

} // namespace SplitGeometry
