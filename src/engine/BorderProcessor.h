#pragma once
// The rendering engine: image files and one configuration in, bordered output files out; also the
// live preview, the Quick Look copy and the single-file export. Keeps no state between calls; any
// number of calls may run at once on any threads.

#include "BorderConfiguration.h"
#include "BorderLayer.h"
#include "ProcessingNotice.h"
#include "ProcessorError.h"
#include "ResolvedLayer.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QRect>
#include <QUrl>

#include <optional>

class BorderProcessor
{
public:
    using Configuration = BorderConfiguration;
    using WidthSpec = ::WidthSpec;
    using BorderLayer = ::BorderLayer;
    using ResolvedLayer = ::ResolvedLayer;
    using ProcessingNotice = ::ProcessingNotice;
    using ProcessingReport = ::ProcessingReport;

    // A rendered preview: the adjusted photo before the crop, the finished bordered picture, and the
    // photo's place inside its rings in the bordered picture's pixels (top-left origin). Both
    // images are 8-bit sRGB for display.
    struct PreviewResult
    {
        QImage original;
        QImage bordered;
        QRect contentRect;
    };

    // Renders every URL in order; the first error stops the call (files already done keep their
    // outputs) and is thrown.
    ProcessingReport processDetailed(const QList<QUrl>& urls, const Configuration& configuration) const;

    // The live preview at a bounded size (at least 320 pixels on the long side); ring widths in
    // pixels are scaled so the reduced render looks like the full one.
    PreviewResult makePreviewImage(const QUrl& source, const Configuration& configuration, int maxEdge,
        bool preferFullResolutionSource) const;
    // Decodes ahead the reduced source that makePreviewImage with these arguments reads, so that a
    // render asked for a moment later finds it kept, or waits for this decode rather than starting
    // one of its own. What cannot be read is left for that render to report.
    void preparePreviewSource(const QUrl& source, int maxEdge, bool preferFullResolutionSource) const;
    // A reduced JPEG copy (at least 800 pixels on the long side) for the Quick Look window.
    void exportQuickLook(
        const QUrl& source, const Configuration& configuration, const QUrl& destination, int maxEdge) const;
    // A full-size copy to a destination the caller chose; the format follows its extension.
    // (Named exportImage because `export` is reserved in C++.)
    void exportImage(const QUrl& source, const Configuration& configuration, const QUrl& destination) const;

    // The picture as an 8-bit TIFF (deflate, as the batch writes it) with its colour profile, for a
    // picture that comes from the clipboard rather than a file; empty when it cannot be encoded.
    static QByteArray tiffData(const QImage& image);

    // The source's pixel size as stored, or none when it cannot be read.
    static std::optional<QSize> sourcePixelSize(const QUrl& source);

    // Removes from `folder` (not its subfolders) the hidden temporary files of an output or a
    // replacement that a killed run left half-written: those whose writing process no longer runs,
    // and any last changed before `olderThan`; a render writing one now keeps it. Returns how many
    // were removed.
    static int removeStaleTemporaryFiles(const QString& folder, const QDateTime& olderThan);
};
