/*
 * Derives output folders, names and extensions from a source URL, the resolved border rings and
 * the configuration. destinationForSave joins the separate parts and then tries numbers until a
 * name is free. The in-place decision uses the same folder and extension functions, so both follow
 * the same rules. The disk is only queried; no file is created or reserved here.
 */
#include "BorderProcessor+Naming.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace BorderStages {

namespace {

QString sourceExtension(const QUrl& source)
{
    return QFileInfo(source.fileName()).suffix();
}

QString sourceFolder(const QUrl& source)
{
    return QFileInfo(source.toLocalFile()).absolutePath();
}

std::optional<QString> blackWhiteWord(const QColor& color)
{
    if (!color.isValid())
        return std::nullopt;
    // Extended RGB can hold components outside 0...1, so a wide-gamut colour is not clamped into
    // looking black or white. Alpha is not considered.
    const QColor rgb = color.toExtendedRgb();
    const double components[] = {rgb.redF(), rgb.greenF(), rgb.blueF()};
    // The comparison is strict: 5/255 (about 0.020) still counts as black, 8/255 (about 0.031)
    // does not.
    constexpr double tolerance = 0.03;
    if (std::all_of(
            std::begin(components), std::end(components), [](double c) { return std::abs(c) < tolerance; }))
        return QStringLiteral("black");
    if (std::all_of(std::begin(components), std::end(components),
            [](double c) { return std::abs(c - 1.0) < tolerance; }))
        return QStringLiteral("white");
    return std::nullopt;
}

} // namespace

QString outputPathExtension(const QUrl& source, const BorderConfiguration& configuration)
{
    const QString ext = sourceExtension(source);
    // Returned even when empty, so an overwritten file without an extension keeps its name.
    if (configuration.overwriteOriginal)
        return ext;
    switch (configuration.outputFormatMode) {
    case OutputFormatMode::jpeg:
        return QStringLiteral("jpg");
    case OutputFormatMode::png:
        return QStringLiteral("png");
    case OutputFormatMode::tiff:
        return QStringLiteral("tif");
    case OutputFormatMode::heic:
        return QStringLiteral("heic");
    case OutputFormatMode::original:
        break;
    }
    return ext.isEmpty() ? QStringLiteral("png") : ext;
}

std::optional<QString> unifiedBlackWhiteSuffix(const QList<ResolvedLayer>& resolvedLayers)
{
    if (resolvedLayers.isEmpty())
        return std::nullopt;
    std::optional<QString> word;
    for (const ResolvedLayer& layer : resolvedLayers) {
        const auto ringWord = blackWhiteWord(layer.color);
        // One ring that is neither black nor white, or that differs from the rings before it,
        // settles the answer as none.
        if (!ringWord || (word && *word != *ringWord))
            return std::nullopt;
        word = ringWord;
    }
    return word;
}

QString outputBaseName(
    const QUrl& source, const QList<ResolvedLayer>& resolvedLayers, const BorderConfiguration& configuration)
{
    // Drops only the last suffix, matching sourceExtension: "a.b.jpg" splits into "a.b" and "jpg".
    const QString base = QFileInfo(source.fileName()).completeBaseName();
    if (!configuration.appendBorderInfoToFilename)
        return base;
    qint64 total = 0;
    for (const ResolvedLayer& layer : resolvedLayers)
        total += layer.widthInPixels;
    // Two white rings of 40 and 10 pixels around photo.jpg give "photo-border-50px-white".
    QString name = base + QStringLiteral("-border-") + QString::number(total) + QStringLiteral("px");
    if (const auto word = unifiedBlackWhiteSuffix(resolvedLayers))
        name += QLatin1Char('-') + *word;
    return name;
}

QString outputFolder(const QUrl& source, const BorderConfiguration& configuration)
{
    // The configured URL is the folder itself, so its full path is taken; absolutePath() would cut
    // off the last component.
    if (configuration.outputDirectory)
        return QFileInfo(configuration.outputDirectory->toLocalFile()).absoluteFilePath();
    return sourceFolder(source);
}

QString numberedFileName(const QString& name, int counter, const QString& extension)
{
    const QString numbered = counter <= 1 ? name : name + QLatin1Char('-') + QString::number(counter);
    return extension.isEmpty() ? numbered : numbered + QLatin1Char('.') + extension;
}

QUrl destinationForSave(
    const QUrl& source, const QList<ResolvedLayer>& resolvedLayers, const BorderConfiguration& configuration)
{
    const QDir folder(outputFolder(source, configuration));
    const QString name = outputBaseName(source, resolvedLayers, configuration);
    const QString ext = outputPathExtension(source, configuration);
    // If photo.png is taken, photo-2.png is tried next, then photo-3.png. The loop has no upper
    // limit and ends at the first free name.
    for (int counter = 1;; ++counter) {
        const QString candidate = folder.filePath(numberedFileName(name, counter, ext));
        // A dangling link holds its name too.
        if (!QFileInfo(candidate).exists() && !QFileInfo(candidate).isSymLink())
            return QUrl::fromLocalFile(candidate);
    }
}

bool shouldExportReplaceInPlace(const QUrl& source, const BorderConfiguration& configuration)
{
    if (!configuration.trashOriginalAfterExport || configuration.appendBorderInfoToFilename)
        return false;
    // cleanPath evens out "..", "." and doubled separators but does not resolve links, so a folder
    // reached through a link counts as a different one.
    if (QDir::cleanPath(sourceFolder(source)) != QDir::cleanPath(outputFolder(source, configuration)))
        return false;
    const QString ext = sourceExtension(source);
    // With JPEG output, photo.JPG qualifies but photo.jpeg does not, because the output would be
    // named photo.jpg.
    return !ext.isEmpty()
        && ext.compare(outputPathExtension(source, configuration), Qt::CaseInsensitive) == 0;
}

} // namespace BorderStages
