#include "BorderProcessor+Encode.h"
#include "BorderProcessor+Naming.h"
#include "BorderProcessor+Originals.h"
#include "BorderProcessor+Output.h"
#include "BorderProcessor.h"
#include "ProcessorError.h"
#include "VipsRuntime.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace BorderStages {

namespace {

int roundedPositive(double value)
{
    return std::max(1, int(std::lround(value)));
}

// Resampling works on premultiplied colour so transparent pixels do not bleed their colour into
// the edge of the picture.
vips::VImage resized(const vips::VImage& pixels, int width, int height)
{
    const double xScale = double(width) / pixels.width();
    const double yScale = double(height) / pixels.height();
    auto options = vips::VImage::option()->set("vscale", yScale)->set("kernel", VIPS_KERNEL_LANCZOS3);
    vips::VImage out;
    if (pixels.bands() == 4) {
        const double maxAlpha = pixels.format() == VIPS_FORMAT_USHORT ? 65535.0 : 255.0;
        out = pixels.premultiply(vips::VImage::option()->set("max_alpha", maxAlpha))
                  .resize(xScale, options)
                  .unpremultiply(vips::VImage::option()->set("max_alpha", maxAlpha))
                  .linear(1.0, 0.5)
                  .cast(pixels.format())
                  .copy(vips::VImage::option()->set("interpretation", pixels.interpretation()));
    } else {
        out = pixels.resize(xScale, options);
    }
    // The scale factors can land a hair beside the size asked for.
    if (out.width() != width || out.height() != height) {
        out = out.embed(0, 0, std::max(width, out.width()), std::max(height, out.height()),
                     vips::VImage::option()->set("extend", VIPS_EXTEND_COPY))
                  .crop(0, 0, width, height);
    }
    return out;
}

// An unsharp mask of radius 1 and amount 0.5 on the colour bands; alpha is left as it is.
vips::VImage sharpened(const vips::VImage& pixels)
{
    const bool alpha = pixels.bands() == 4;
    const vips::VImage colour = alpha ? pixels.extract_band(0, vips::VImage::option()->set("n", 3)) : pixels;
    const vips::VImage value = colour.cast(VIPS_FORMAT_FLOAT);
    const vips::VImage blurred
        = value.gaussblur(1.0, vips::VImage::option()->set("precision", VIPS_PRECISION_FLOAT));
    vips::VImage out = (value * 1.5 - blurred * 0.5).linear(1.0, 0.5).cast(pixels.format());
    if (alpha)
        out = out.bandjoin(pixels.extract_band(3));
    return out.copy(vips::VImage::option()->set("interpretation", pixels.interpretation()));
}

// The writer's process id is part of the name, so a later batch can tell a file a killed run left
// half-written from one that a running render is still writing.
QString temporaryName(const QString& prefix, const QString& extension)
{
    QString name = prefix + QString::number(::getpid()) + QLatin1Char('-')
        + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    if (!extension.isEmpty())
        name += QLatin1Char('.') + extension;
    return name;
}

// Why a file could not be written at `path`, in the system's words: the system's own reason for
// the failing write when there was one; else what creating the file afresh or the free space says,
// else the encoder's account; empty when nothing explains it.
QString writeFailureReason(const QString& path, const EncodeError& error)
{
    if (!error.systemReason.isEmpty())
        return error.systemReason;
    const QByteArray name = QFile::encodeName(path);
    const int probe = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (probe < 0)
        return qt_error_string(errno);
    ::close(probe);
    ::unlink(name.constData());
    struct statvfs space = {};
    if (::statvfs(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &space) == 0
        && space.f_bavail == 0)
        return qt_error_string(ENOSPC);
    static const QRegularExpression systemError(QStringLiteral("unix error: ([^\\n]+)"));
    const QRegularExpressionMatch match = systemError.match(error.encoderMessage);
    return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

// Encodes into `path`; on failure removes what was written and reports false with the reason.
bool encodeTo(const EngineImage& image, const QString& path, const EncoderSettings& settings,
    const SourceInfo& source, QString* reason)
{
    try {
        encodeImageFile(image, path, settings, source);
        return true;
    } catch (const EncodeError& error) {
        // Gone first, so the reason can be sought by creating the file afresh.
        QFile::remove(path);
        *reason = writeFailureReason(path, error);
        return false;
    } catch (const vips::VError& error) {
        // The pixels could not be prepared for the encoder.
        VipsRuntime::forgetError();
        QFile::remove(path);
        *reason = writeFailureReason(path, {{}, QString::fromUtf8(error.what())});
        return false;
    }
}

// A write-protected original stays as it is: renaming over it would replace it all the same,
// the folder being writable. No write permission bit at all counts too, for the superuser, whom
// access() lets write everything.
bool isWriteProtected(const QString& path)
{
    struct stat info = {};
    const QByteArray name = QFile::encodeName(path);
    if (::stat(name.constData(), &info) != 0)
        return false;
    return (info.st_mode & 0222) == 0 || ::access(name.constData(), W_OK) != 0;
}

// Overwrite: the render replaces the original under its own name. A linked original keeps its link:
// the file behind it is replaced.
QUrl replaceOriginal(
    const EngineImage& image, const SourceInfo& source, const BorderConfiguration& configuration)
{
    const QString target = replacementTarget(source.url.toLocalFile());
    const QString extension = QFileInfo(source.url.fileName()).suffix();
    const QString temporary = QDir(QFileInfo(target).absolutePath())
                                  .filePath(temporaryName(QStringLiteral(".qvl-temp-"), extension));
    const EncoderSettings settings = normalizedEncoderSettings(outputPathExtension(source.url, configuration),
        OutputFormatMode::original, configuration, source, false);
    QString reason;
    if (!encodeTo(image, temporary, settings, source, &reason)
        || !replaceKeepingAttributes(temporary, target, &reason)) {
        QFile::remove(temporary);
        throw ProcessorError::encodeFailed(source.url.fileName(), reason);
    }
    return source.url;
}

// Publishes the encoded `temporary` under the first free name "<name>[-n].<extension>" in
// `folder`. Never replaces: another worker may have taken the name between our check and our write,
// and then we move on to the next number.
QUrl publishUnderFreeName(const QString& temporary, const QDir& folder, const QString& name,
    const QString& extension, const QString& intendedName)
{
    for (int counter = 1;; ++counter) {
        const QString candidate = folder.filePath(numberedFileName(name, counter, extension));
        const int error = renameWithoutReplacing(temporary, candidate);
        if (error == 0)
            return QUrl::fromLocalFile(candidate);
        if (error != EEXIST) {
            QFile::remove(temporary);
            throw ProcessorError::encodeFailed(intendedName, qt_error_string(error));
        }
    }
}

// A new file: encoded under a hidden name in the destination folder, then published under the
// first free output name. When the output would take the original's own name (an export without
// suffix beside the originals), the original goes to the trash between the two, so the output
// takes its place; an original that neither trash takes keeps its name and the output gets the
// next number. An original is never replaced without a copy of it in a trash.
WrittenOutput writeNewFile(const EngineImage& image, const SourceInfo& source,
    const QList<ResolvedLayer>& resolvedLayers, const BorderConfiguration& configuration)
{
    const QDir folder(outputFolder(source.url, configuration));
    const QString name = outputBaseName(source.url, resolvedLayers, configuration);
    const QString extension = outputPathExtension(source.url, configuration);
    const bool takesOriginalsName = shouldExportReplaceInPlace(source.url, configuration);
    const QString intendedName = takesOriginalsName
        ? source.url.fileName()
        : destinationForSave(source.url, resolvedLayers, configuration).fileName();
    const QString temporary = folder.filePath(temporaryName(QStringLiteral(".qvl-export-temp-"), extension));
    const EncoderSettings settings
        = normalizedEncoderSettings(extension, configuration.outputFormatMode, configuration, source, false);
    QString reason;
    if (!encodeTo(image, temporary, settings, source, &reason))
        throw ProcessorError::encodeFailed(intendedName, reason);

    WrittenOutput written;
    if (takesOriginalsName) {
        // It stands in for the user's file: it keeps the file's permission bits.
        struct stat original = {};
        if (::stat(QFile::encodeName(source.url.toLocalFile()).constData(), &original) == 0)
            ::chmod(QFile::encodeName(temporary).constData(), original.st_mode & 07777);
        written.notices = trashOriginal(source.url);
        // The output takes the original's name as it was written, extension case included.
        written.url = publishUnderFreeName(
            temporary, folder, name, QFileInfo(source.url.fileName()).suffix(), intendedName);
        return written;
    }
    written.url = publishUnderFreeName(temporary, folder, name, extension, intendedName);
    if (configuration.trashOriginalAfterExport)
        written.notices = trashOriginal(source.url);
    return written;
}

} // namespace

std::optional<int> effectiveOutputMaxEdge(
    const EngineImage& image, const BorderConfiguration& configuration, const SourceInfo&)
{
    const int longEdge = std::max(image.width(), image.height());
    double limit = configuration.outputMaxLongEdge >= 1 ? configuration.outputMaxLongEdge : longEdge;
    const auto& transform = configuration.contentTransform;
    // A zoomed photo has fewer source pixels per output pixel; bring it back to its own resolution.
    // The crop never magnifies beyond 4, so neither does this.
    if (configuration.preserveSharpnessOnCrop && transform && transform->zoom > 1.0001)
        limit = std::round(limit / std::min(transform->zoom, 4.0));
    const int edge = std::max(minimumLimitedEdge, int(limit));
    if (edge < longEdge)
        return edge;
    return std::nullopt;
}

EngineImage downscaleAndSharpenIfNeeded(
    const EngineImage& image, const BorderConfiguration& configuration, const SourceInfo& source)
{
    const auto limit = effectiveOutputMaxEdge(image, configuration, source);
    if (!limit)
        return image;
    const double scale = double(*limit) / std::max(image.width(), image.height());
    EngineImage out = image;
    try {
        out.pixels = resized(
            image.pixels, roundedPositive(image.width() * scale), roundedPositive(image.height() * scale));
    } catch (const vips::VError&) {
        VipsRuntime::forgetError();
        throw ProcessorError::renderFailed();
    }
    if (configuration.sharpenAfterDownscale) {
        try {
            out.pixels = sharpened(out.pixels);
        } catch (const vips::VError&) {
            // A sharpening that cannot be set up leaves the downscaled picture as it is.
            VipsRuntime::forgetError();
        }
    }
    return out;
}

WrittenOutput writeOutput(const EngineImage& image, const SourceInfo& source,
    const QList<ResolvedLayer>& resolvedLayers, const BorderConfiguration& configuration)
{
    VipsRuntime::ensureStarted();
    if (configuration.overwriteOriginal) {
        if (isWriteProtected(replacementTarget(source.url.toLocalFile())))
            return {{}, {ProcessingNotice::readOnlyOriginalKept(source.url)}};
        return {replaceOriginal(image, source, configuration), {}};
    }
    return writeNewFile(image, source, resolvedLayers, configuration);
}

void writeImageFile(const EngineImage& image, const QUrl& destination, const SourceInfo& source,
    const BorderConfiguration& configuration, bool isQuickLook)
{
    VipsRuntime::ensureStarted();
    const QString path = destination.toLocalFile();
    const QString extension = QFileInfo(path).suffix();
    const QString temporary = QDir(QFileInfo(path).absolutePath())
                                  .filePath(temporaryName(QStringLiteral(".qvl-export-temp-"), extension));
    // The Quick Look copy is a JPEG at the preview quality; the export takes its format from the
    // destination's extension.
    const OutputFormatMode format = isQuickLook ? OutputFormatMode::jpeg : OutputFormatMode::original;
    const EncoderSettings settings
        = normalizedEncoderSettings(extension, format, configuration, source, isQuickLook);
    // The caller owns the destination and may write it again (a refreshed Quick Look copy): it is
    // replaced in one step, so a reader never sees half a file.
    QString reason;
    if (!encodeTo(image, temporary, settings, source, &reason))
        throw ProcessorError::encodeFailed(destination.fileName(), reason);
    if (::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) != 0) {
        reason = qt_error_string(errno);
        QFile::remove(temporary);
        throw ProcessorError::encodeFailed(destination.fileName(), reason);
    }
}

} // namespace BorderStages

namespace {

QByteArray processName(const QByteArray& pid)
{
    QFile comm(QStringLiteral("/proc/%1/comm").arg(QString::fromLatin1(pid)));
    return comm.open(QIODevice::ReadOnly) ? comm.readAll().trimmed() : QByteArray();
}

// Whether the process that named a temporary file may still be writing it. A process id is reused
// once its process has gone: one now held by a program of another name is not our writer. Where
// nothing can be told, the writer counts as running and the file waits for the age rule.
bool writerMayBeRunning(const QString& pidText)
{
    bool ok = false;
    const qint64 pid = pidText.toLongLong(&ok);
    if (!ok || pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return true;
    if (pid == ::getpid())
        return true;
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
        return false;
    const QByteArray theirs = processName(pidText.toLatin1());
    const QByteArray ours = processName(QByteArrayLiteral("self"));
    return theirs.isEmpty() || ours.isEmpty() || theirs == ours;
}

} // namespace

int BorderProcessor::removeStaleTemporaryFiles(const QString& folder, const QDateTime& olderThan)
{
    // Only names of exactly our making: the prefix, the writer's process id (not in the names of
    // older versions), a UUID and at most an extension.
    static const QRegularExpression ours(QStringLiteral("^\\.qvl-(?:export-)?temp-(?:([0-9]+)-)?"
                                                        "[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-"
                                                        "[0-9A-F]{12}(?:\\.[^.]+)?$"));
    const QDir dir(folder);
    const QFileInfoList candidates
        = dir.entryInfoList({QStringLiteral(".qvl-temp-*"), QStringLiteral(".qvl-export-temp-*")},
            QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    int removed = 0;
    for (const QFileInfo& candidate : candidates) {
        const QRegularExpressionMatch match = ours.match(candidate.fileName());
        if (!match.hasMatch())
            continue;
        // A writer gone for good never finishes its file; without a process id, or while the
        // writer may run, only a file untouched for long is taken for left behind.
        const QString pid = match.captured(1);
        const bool abandoned = !pid.isEmpty() && !writerMayBeRunning(pid);
        if ((abandoned || candidate.lastModified() < olderThan)
            && QFile::remove(candidate.absoluteFilePath()))
            ++removed;
    }
    return removed;
}
