#pragma once
// What the drop and save section shows, worked out from the settings so the section's widgets only
// lay it out: the immediate drop zone's hint and save-settings summary, the zones' colours and
// sizes, what a drag carries, and the texts of the preview's save buttons.

#include "ColorScheme.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

#include <array>
#include <optional>

class AppSettings;
class QMimeData;

namespace DropAndSaveContent {

// The lines of the immediate drop zone's hint; the warnings appear while the originals are at risk.
struct ImmediateHint
{
    QString text;
    std::optional<QString> warning;
    std::optional<QString> footnote;
    // Present only in the export mode, whose way out the hint offers.
    std::optional<QString> callToAction;
    bool operator==(const ImmediateHint&) const = default;
};
ImmediateHint immediateHint(const AppSettings& settings);

// The overwrite toggle is hidden in the export mode: the hint's call to action leaves that mode.
bool showsOverwriteToggle(const AppSettings& settings);
// Leaves the export mode without overwriting the originals instead.
void leaveExportMode(AppSettings& settings);

// The setting a summary row's clear button resets.
enum class SummaryClear { none, destination, format, resolution };
struct SummaryRow
{
    QString text;
    int maximumLines = 0; // 0: as many as the text needs
    SummaryClear clear = SummaryClear::none;
    // A folder's path within `text`, which may be shortened by folder names to fit the lines.
    QString path;
    bool operator==(const SummaryRow&) const = default;
};
// Save mode, destination, format and size limit, in that order.
std::array<SummaryRow, 4> settingsSummary(const AppSettings& settings);
// The format row's value: the format with its quality, compression level or method.
QString formatDescription(const AppSettings& settings);
void applyClear(AppSettings& settings, SummaryClear clear);

struct ZoneColors
{
    QColor fill;
    QColor border;
};
ZoneColors immediateZoneColors(ColorScheme scheme, bool targeted);
ZoneColors previewZoneColors(ColorScheme scheme, bool targeted);
// The colours at a preview's outer edge, where the zone meets it: the first opaque pixel in from
// the middle of each side. None for an image without one.
QList<QColor> outerEdgeColors(const QImage& image);
// The preview zone's fill, opaque over `under`, behind a preview whose outer edge shows `edges`: the
// zone's own fill, or, where the edge closest to it would not stand out from it by 3:1 (a white
// frame on the light zone, a black one on the dark zone), that fill darkened for a light edge or
// lightened for a dark one just enough that it does.
QColor previewZoneFill(const QColor& fill, const QColor& under, const QList<QColor>& edges);
// The overwrite toggle's capsule, red while it is on.
ZoneColors overwriteToggleColors(ColorScheme scheme, bool on);
// The settings button's circle, and its glyph's colour.
ZoneColors settingsButtonColors(ColorScheme scheme);
QColor settingsGlyphColor(ColorScheme scheme);

constexpr double minimumLeadingWidth = 180;
constexpr double dividerWidth = 14;
constexpr double defaultPreviewPaneFraction = 0.65;
// A shown preview needs room for its action buttons; the hint alone fits in less.
double minimumPreviewWidth(bool hasPreview);
// The canvas leaves a margin under it that is smaller in a short window; never below 80.
double previewCanvasHeight(double zoneHeight, double boundedWindowHeight);
// A frame-mode transition holds the height it started at, so the zones do not jump meanwhile.
double sectionMinimumHeight(std::optional<double> frozenHeight, double previewContainerHeight);

// Whether a drag carries a local file the zones can take; nothing else lights them up, nor a file
// known to be no image (an empty one, one of another kind).
bool carriesLocalFiles(const QMimeData* data);

// The preview's save buttons: what saving the one preview does under the current save mode.
QString savePreviewHelpText(const AppSettings& settings);
// The save-all button's title and tooltip in the language `code`, English for any other code.
QString saveAllPreviewOverlayText(const QString& code);
QString saveAllPreviewHelpText(const QString& code);

} // namespace DropAndSaveContent
