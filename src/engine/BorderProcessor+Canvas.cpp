#include "BorderProcessor+Canvas.h"
#include "BorderProcessor+Nimbus.h"
#include "BorderProcessor+RingsPainting.h"
#include "ProcessorError.h"

#include <algorithm>
#include <cmath>

namespace BorderStages {

using namespace Painting;

namespace {

struct CanvasLayout
{
    double width = 0;
    double height = 0;
    qint64 margin = 0; // polaroid side and top margin; the bottom one is three times as thick
};

CanvasLayout layoutFor(int imageWidth, int imageHeight, const BorderConfiguration& configuration)
{
    const double w = imageWidth;
    const double h = imageHeight;
    CanvasLayout layout {w, h, 0};
    // A ratio that is not above 0 counts as none, for every mode.
    const std::optional<double> ratio
        = configuration.outputAspectRatio && *configuration.outputAspectRatio > 0
        ? configuration.outputAspectRatio
        : std::nullopt;
    if (ratio) {
        // The image is never cropped: the canvas grows on one axis.
        if (*ratio < w / h)
            layout.height = std::max(1.0, std::round(w / *ratio));
        else
            layout.width = std::max(1.0, std::round(h * *ratio));
    }
    const bool polaroid = configuration.outputAspectMode == OutputAspectMode::polaroid;
    if (polaroid) {
        const double f = std::max(12.0, std::round(0.06 * std::min(w, h)));
        layout.margin = qint64(f);
        const double mw = w + 2 * f;
        const double mh = h + 4 * f;
        if (!ratio) {
            layout.width = mw;
            layout.height = mh;
        } else if (mw / mh > *ratio) {
            layout.width = std::max(layout.width, mw);
            layout.height = std::max(layout.height, std::round(layout.width / *ratio));
        } else {
            layout.height = std::max(layout.height, mh);
            layout.width = std::max(layout.width, std::round(*ratio * layout.height));
        }
    }
    const double spread = std::min(0.3, configuration.nimbusSpreadPercent / 100.0);
    if (configuration.outputBackgroundStyle == OutputBackgroundStyle::nimbus && !polaroid && spread > 0) {
        layout.width = std::max(layout.width, std::round(layout.width * (1 + 2 * spread)));
        layout.height = std::max(layout.height, std::round(layout.height * (1 + 2 * spread)));
    }
    return layout;
}

} // namespace

AspectCanvas applyOutputAspectRatioIfNeeded(const EngineImage& bordered,
    const std::optional<EngineImage>& backgroundSource, const BorderConfiguration& configuration,
    const QColor& fillColor)
{
    const int w = bordered.width();
    const int h = bordered.height();
    const CanvasLayout layout = layoutFor(w, h, configuration);
    if (layout.width <= w && layout.height <= h && layout.margin == 0)
        return {bordered, QRect(0, 0, w, h)};
    ensureDrawableSize(layout.width, layout.height);

    const qint64 cw = qint64(layout.width);
    const qint64 ch = qint64(layout.height);
    const qint64 f = layout.margin;
    const qint64 halfX = (cw - w - 2 * f) / 2;
    const qint64 halfY = (ch - h - 4 * f) / 2;
    const qint64 x = f + (halfX >= 1 ? halfX : 0);
    // Measured from the bottom, the thick polaroid margin lies below the photo; the canvas's rows
    // run downwards.
    const qint64 yFromBottom = 3 * f + (halfY >= 1 ? halfY : 0);
    const qint64 y = ch - h - yFromBottom;
    const QRect content(int(x), int(y), w, h);
    const QSize size {int(cw), int(ch)};

    const bool nimbus = configuration.outputBackgroundStyle == OutputBackgroundStyle::nimbus
        && configuration.outputAspectMode != OutputAspectMode::polaroid && (cw > w || ch > h)
        && backgroundSource;
    try {
        if (!nimbus)
            return {placeOnFilledCanvas(bordered, size, content.topLeft(), fillColor), content};

        // The backdrop and the framed photo both read the source; a sequentially decoded source can be
        // read once only, so the bordered image is kept and the photo taken from its middle.
        EngineImage framed {materialised(bordered.pixels), bordered.workingProfile};
        EngineImage photo = *backgroundSource;
        const int insetX = (w - photo.width()) / 2;
        const int insetY = (h - photo.height()) / 2;
        if (insetX >= 0 && insetY >= 0 && photo.width() > 0 && photo.height() > 0)
            photo.pixels = framed.pixels.extract_area(insetX, insetY, photo.width(), photo.height());
        const NimbusLook look {
            configuration.nimbusTone, configuration.nimbusIntensityPercent, configuration.nimbusFocusPercent};
        return {drawNimbusCanvas(framed, photo, size, content.topLeft(), look, fillColor), content};
    } catch (const vips::VError&) {
        throw ProcessorError::renderFailed();
    }
}

} // namespace BorderStages
