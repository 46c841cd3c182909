/*
 * Turns the save settings, a preview image or a drag's data into the texts, colours and sizes that
 * the drop zones show. The functions keep no state: each works from its arguments, and only
 * leaveExportMode() and applyClear() write to the settings. A summary row names the setting its
 * clear button resets, and applyClear() carries that out, after which the summary has to be worked
 * out again. For the preview zone, outerEdgeColors() samples the image and previewZoneFill() uses
 * the samples to choose a ground that the image stands out from.
 */
#include "DropAndSaveContent.h"

#include "AppSettings.h"
#include "BatchQueue.h"
#include "BorderWorkflowModel.h"
#include "ImageInputResolver.h"
#include "L10n.h"
#include "PanelColors.h"

#include <QMimeData>

#include <algorithm>

namespace DropAndSaveContent {

namespace {

QColor srgb(double red, double green, double blue, double opacity = 1.0)
{
    return QColor::fromRgbF(float(red), float(green), float(blue), float(opacity));
}

// Replaces the colour's own alpha rather than multiplying it, so a translucent colour passed in
// does not end up fainter than `opacity`.
QColor withOpacity(QColor color, double opacity)
{
    color.setAlphaF(float(opacity));
    return color;
}

QColor accent(double opacity)
{
    return withOpacity(PanelColors::accent(), opacity);
}

bool isDark(ColorScheme scheme)
{
    return scheme == ColorScheme::dark;
}

// The desktop's red, as the panel's other warnings draw it.
QColor red(double opacity)
{
    return srgb(1.0, 0.23, 0.19, opacity);
}

// A custom folder counts only while its mode is selected and its path is not empty; in every other
// case the text is the one for saving beside the original.
QString destinationText(const AppSettings& settings)
{
    const std::optional<QString> path = settings.outputDestinationPath();
    if (settings.outputDestinationMode() == OutputDestinationMode::customFolder && path && !path->isEmpty())
        return *path;
    return L10n::t(L10nKey::prefsDestinationOriginal);
}

QString tiffCompressionText(TiffCompressionMode mode)
{
    switch (mode) {
    case TiffCompressionMode::original:
        return L10n::t(L10nKey::prefsTIFFCompressionOriginal);
    case TiffCompressionMode::none:
        return L10n::t(L10nKey::prefsTIFFCompressionNone);
    case TiffCompressionMode::lzw:
        return QStringLiteral("LZW");
    case TiffCompressionMode::zip:
        return QStringLiteral("ZIP");
    }
    // Reached only by a value outside the enum; the switch has no default, so a compiler can warn
    // when a new mode lacks a case.
    return {};
}

QString withDetail(L10nKey format, const QString& detail)
{
    return L10n::t(format) + QStringLiteral(" (") + detail + QLatin1Char(')');
}

} // namespace

ImmediateHint immediateHint(const AppSettings& settings)
{
    ImmediateHint hint;
    hint.text = L10n::t(L10nKey::dropHint);
    // Either flag alone brings up the warning, while the footnote and the way out below belong to
    // the export mode only.
    if (settings.overwriteOriginal() || settings.exportModeEnabled())
        hint.warning = L10n::t(L10nKey::overwriteWarningDrop);
    if (settings.exportModeEnabled()) {
        hint.footnote = L10n::t(L10nKey::prefsSaveModeExportTooltip);
        // The second code point is the text variation selector, which asks for the arrow as a
        // plain glyph in the text's colour instead of an emoji.
        hint.callToAction = QStringLiteral("\u21A9\uFE0E ") + L10n::t(L10nKey::prefsSaveModeExport)
            + QLatin1Char(' ') + L10n::t(L10nKey::quitApp);
    }
    return hint;
}

bool showsOverwriteToggle(const AppSettings& settings)
{
    return !settings.exportModeEnabled();
}

void leaveExportMode(AppSettings& settings)
{
    // Both off and both written, so the next start is not back in a mode that trashes originals.
    settings.setOverwriteOriginal(false);
    settings.setExportModeEnabled(false);
}

QString formatDescription(const AppSettings& settings)
{
    switch (settings.outputFormatMode()) {
    case OutputFormatMode::original:
        return L10n::t(L10nKey::prefsFormatOriginal);
    case OutputFormatMode::jpeg:
        // Two fixed decimals keep the width of the value steady: 0.9 reads as 0.90.
        return withDetail(L10nKey::prefsFormatJPEG, QString::number(settings.jpegQuality(), 'f', 2));
    case OutputFormatMode::png:
        return withDetail(L10nKey::prefsFormatPNG, QString::number(settings.pngCompression()));
    case OutputFormatMode::tiff:
        return withDetail(L10nKey::prefsFormatTIFF, tiffCompressionText(settings.tiffCompressionMode()));
    case OutputFormatMode::heic:
        return withDetail(L10nKey::prefsFormatHEIF, QString::number(settings.heicQuality(), 'f', 2));
    }
    return {};
}

std::array<SummaryRow, 4> settingsSummary(const AppSettings& settings)
{
    const bool overwriting = settings.overwriteOriginal();

    SummaryRow mode;
    // Overwriting is tested first, so it names the mode even if the export flag is set as well.
    const L10nKey modeKey = overwriting ? L10nKey::overwriteOriginal
        : settings.exportModeEnabled()  ? L10nKey::prefsSaveModeExport
                                        : L10nKey::prefsSaveModeNewFile;
    mode.text = L10n::t(L10nKey::prefsStorageTitle) + QStringLiteral(": ") + L10n::t(modeKey);
    mode.maximumLines = 2;

    SummaryRow destination;
    destination.text = L10n::tf(L10nKey::dropzoneSettingDestinationFmt, destinationText(settings));
    destination.maximumLines = 2;
    if (const std::optional<QString> path = settings.outputDestinationPath();
        settings.outputDestinationMode() == OutputDestinationMode::customFolder && path && !path->isEmpty())
        destination.path = *path;
    // Clearing asks for more than showing the path does: a stored bookmark must exist and the
    // originals must not be being overwritten. The row can therefore show a custom folder without
    // offering to clear it.
    if (!overwriting && settings.outputDestinationMode() == OutputDestinationMode::customFolder
        && settings.outputDestinationBookmark())
        destination.clear = SummaryClear::destination;

    SummaryRow format;
    format.text = L10n::tf(L10nKey::dropzoneSettingFormatFmt, formatDescription(settings));
    // While originals are overwritten the row still names the chosen format, but offers no way to
    // reset it.
    if (!overwriting && settings.outputFormatMode() != OutputFormatMode::original)
        format.clear = SummaryClear::format;

    SummaryRow resolution;
    // Anything below 1 means no limit, which is why applyClear() stores 0; a limit of 2048 reads
    // as 2048px.
    const int longEdge = settings.outputMaxLongEdge();
    const QString limit = longEdge < 1 ? L10n::t(L10nKey::prefsResolutionOriginal)
                                       : QString::number(longEdge) + QStringLiteral("px");
    resolution.text = L10n::tf(L10nKey::dropzoneSettingResolutionFmt, limit);
    // A size limit applies to overwritten originals too, so it can be cleared in every mode.
    if (longEdge >= 1)
        resolution.clear = SummaryClear::resolution;

    return {mode, destination, format, resolution};
}

// Format and resolution are reset to the very values for which settingsSummary() offers no clear
// button, so that button goes away once the summary is rebuilt.
void applyClear(AppSettings& settings, SummaryClear clear)
{
    switch (clear) {
    case SummaryClear::none:
        return;
    case SummaryClear::destination:
        settings.clearCustomOutputFolder();
        return;
    case SummaryClear::format:
        settings.setOutputFormatMode(OutputFormatMode::original);
        return;
    case SummaryClear::resolution:
        settings.setOutputMaxLongEdge(0);
        return;
    }
}

ZoneColors immediateZoneColors(ColorScheme scheme, bool targeted)
{
    if (isDark(scheme))
        return targeted ? ZoneColors {accent(0.24), accent(0.9)}
                        : ZoneColors {srgb(0.13, 0.17, 0.24, 0.92), srgb(1, 1, 1, 0.18)};
    return targeted ? ZoneColors {srgb(0.6, 0.8, 1.0, 0.45), srgb(0.26, 0.56, 0.96)}
                    : ZoneColors {srgb(0.86, 0.94, 1.0, 0.9), srgb(0.56, 0.74, 0.95)};
}

ZoneColors previewZoneColors(ColorScheme scheme, bool targeted)
{
    // The border is settled before the fill because a targeted zone uses the accent in both
    // schemes; only the idle colours depend on the scheme.
    const QColor border = targeted ? accent(1.0)
        : isDark(scheme)           ? srgb(1, 1, 1, 0.18)
                                   : srgb(0.5, 0.5, 0.5, 0.35);
    if (targeted)
        return {accent(0.2), border};
    return {isDark(scheme) ? srgb(0.15, 0.16, 0.18, 0.98) : srgb(0.5, 0.5, 0.5, 0.1), border};
}

// Returns at most four colours, in the order top, bottom, left, right. A side that finds no pixel
// is left out and equal colours are repeated, so a position in the list does not identify a side.
QList<QColor> outerEdgeColors(const QImage& image)
{
    QList<QColor> colors;
    if (image.isNull())
        return colors;
    // In a 100 by 60 image the middle is (50, 30), so the walk from the top tests rows 0 to 29 and
    // the one from the bottom rows 59 to 31.
    const QPoint middle(image.width() / 2, image.height() / 2);
    // From each side's middle inwards, past a shadow or the soft rim of a rounded corner.
    const std::array<std::pair<QPoint, QPoint>, 4> walks {{
        {{middle.x(), 0}, {0, 1}},
        {{middle.x(), image.height() - 1}, {0, -1}},
        {{0, middle.y()}, {1, 0}},
        {{image.width() - 1, middle.y()}, {-1, 0}},
    }};
    for (const auto& [start, step] : walks) {
        // The middle itself is not sampled. In an image one pixel wide, the left and right walks
        // start on it and add nothing.
        for (QPoint at = start; image.rect().contains(at) && at != middle; at += step) {
            const QColor pixel = image.pixelColor(at);
            // Half opacity is enough to count as the edge; fainter pixels are stepped over.
            if (pixel.alphaF() >= 0.5f) {
                // The alpha is dropped, so the contrast is later measured against an opaque
                // colour.
                colors << QColor::fromRgbF(pixel.redF(), pixel.greenF(), pixel.blueF());
                break;
            }
        }
    }
    return colors;
}

QColor previewZoneFill(const QColor& fill, const QColor& under, const QList<QColor>& edges)
{
    // Contrast needs an opaque ground, so the translucent zone fill is first laid over what is
    // behind it.
    const QColor usual = PanelColors::composited(fill, under);
    if (edges.isEmpty())
        return usual;
    const auto contrastWith
        = [&usual](const QColor& edge) { return PanelColors::contrastRatio(edge, usual); };
    // The edge with the least contrast decides for the whole zone. Dereferencing the result relies
    // on the list not being empty, which the return above ensures.
    const QColor closest = *std::min_element(edges.begin(), edges.end(),
        [&contrastWith](const QColor& a, const QColor& b) { return contrastWith(a) < contrastWith(b); });
    if (contrastWith(closest) >= PanelColors::discernibleContrast)
        return usual;
    // Towards the end of the scale farther from the edge: a light frame gets a darker ground, a dark
    // one a lighter.
    const bool edgeIsLight
        = PanelColors::contrastRatio(closest, Qt::black) > PanelColors::contrastRatio(closest, Qt::white);
    // The ground is moved towards this tone by laying a veil of it over the usual fill.
    const QColor tone = edgeIsLight ? QColor(Qt::black) : QColor(Qt::white);
    QColor ground = usual;
    // The veil thickens by one percent a step, so the first ground that passes is the smallest
    // change that does. Contrast may fall before it rises, as when a white ground is darkened past
    // a light grey edge, so every step is tested. At step 100 the veil is fully opaque and the
    // ground has reached the tone itself.
    for (int step = 1; step <= 100; ++step) {
        QColor veil = tone;
        veil.setAlphaF(float(step / 100.0));
        ground = PanelColors::composited(veil, usual);
        if (PanelColors::contrastRatio(closest, ground) >= PanelColors::discernibleContrast)
            break;
    }
    return ground;
}

ZoneColors overwriteToggleColors(ColorScheme scheme, bool on)
{
    if (on)
        return {red(0.12), red(0.36)};
    return {PanelColors::cardFill(scheme), isDark(scheme) ? srgb(1, 1, 1, 0.1) : srgb(0, 0, 0, 0.09)};
}

ZoneColors settingsButtonColors(ColorScheme scheme)
{
    return overwriteToggleColors(scheme, false);
}

QColor settingsGlyphColor(ColorScheme scheme)
{
    // The product, 0.644, becomes the glyph's alpha whatever alpha the text colour had.
    return withOpacity(PanelColors::primaryText(scheme), 0.92 * 0.7);
}

double minimumPreviewWidth(bool hasPreview)
{
    return hasPreview ? 288 : 208;
}

double previewCanvasHeight(double zoneHeight, double boundedWindowHeight)
{
    // In a 700 high window a zone of 300 gives a canvas of 282; at exactly 760 the larger margin
    // applies and it is 278. A zone of 90 would leave 72, so it gets 80.
    const double margin = boundedWindowHeight < 760 ? 18 : 22;
    return std::max(80.0, zoneHeight - margin);
}

double sectionMinimumHeight(std::optional<double> frozenHeight, double previewContainerHeight)
{
    // A frozen height wins even when it is smaller than the container's.
    return frozenHeight.value_or(previewContainerHeight);
}

bool carriesLocalFiles(const QMimeData* data)
{
    if (!data)
        return false;
    // A drag's files are judged by what is known of them without reading them.
    const auto takeable
        = [](const QUrl& url) { return url.isLocalFile() && ImageInputResolver::mayBeInput(url); };
    // One usable file is enough, so a drag that mixes images with other files is accepted.
    const QList<QUrl> urls = data->urls();
    if (std::any_of(urls.begin(), urls.end(), takeable))
        return true;
    // Some programs offer the file URL only as plain text; the model takes that form too.
    if (!data->hasFormat(QStringLiteral("text/plain")))
        return false;
    // The text is handed over as raw bytes in a variant, and the URL found in it must pass the
    // same test as a regular one.
    const std::optional<QUrl> url
        = BatchQueue::extractFileURL(QVariant::fromValue(data->data(QStringLiteral("text/plain"))));
    return url && takeable(*url);
}

QString savePreviewHelpText(const AppSettings& settings)
{
    // Overwriting takes precedence over exporting, in the same order as in settingsSummary().
    if (settings.overwriteOriginal())
        return L10n::t(L10nKey::processPreviewNowOverwrite);
    if (settings.exportModeEnabled())
        return L10n::t(L10nKey::processPreviewNowExport);
    return L10n::t(L10nKey::processPreviewNowNewFile);
}

namespace {

struct SaveAllTexts
{
    // Held as UTF-8 bytes, so title and help have to be read with fromUtf8; the codes are plain
    // ASCII and can be compared as Latin-1.
    const char* code;
    const char* title;
    const char* help;
};

// The English row comes first: it is the one for every language without a row of its own.
constexpr SaveAllTexts saveAllTexts[] = {
    {"en", "Save all", "Save all currently loaded preview images with their individual look"},
    {"de", "Alle speichern", "Alle geladenen Vorschaubilder mit ihrem jeweiligen Look speichern"},
    {"fr", "Tout enregistrer", "Enregistrer toutes les images d’aperçu chargées avec leur propre style"},
    {"es", "Guardar todo", "Guardar todas las imágenes de vista previa cargadas con su propio estilo"},
    {"it", "Salva tutto", "Salva tutte le immagini di anteprima caricate con il proprio stile"},
    {"pt", "Guardar tudo",
        "Guardar todas as imagens de pré-visualização carregadas com o seu próprio visual"},
    {"nl", "Alles opslaan", "Alle geladen voorbeeldafbeeldingen met hun eigen look opslaan"},
    {"pl", "Zapisz wszystko", "Zapisz wszystkie wczytane obrazy podglądu z ich własnym wyglądem"},
    {"ja", "すべて保存", "読み込んだすべてのプレビュー画像をそれぞれのルックで保存"},
    {"zh", "全部保存", "以各自的样式保存所有已载入的预览图像"},
    {"sv", "Spara alla", "Spara alla inlästa förhandsbilder med sitt eget utseende"},
    {"tr", "Tümünü kaydet", "Yüklü tüm önizleme görüntülerini kendi görünümleriyle kaydet"},
};

// The match is exact, including case: "pt" finds its row, while a code with a region such as
// "pt-BR" falls back to English. The returned reference stays valid because the table lives as
// long as the program.
const SaveAllTexts& saveAllTextsFor(const QString& code)
{
    for (const SaveAllTexts& texts : saveAllTexts)
        if (code == QLatin1String(texts.code))
            return texts;
    return saveAllTexts[0];
}

} // namespace

QString saveAllPreviewOverlayText(const QString& code)
{
    return QString::fromUtf8(saveAllTextsFor(code).title);
}

QString saveAllPreviewHelpText(const QString& code)
{
    return QString::fromUtf8(saveAllTextsFor(code).help);
}

} // namespace DropAndSaveContent
