/*
 * Turns a finished picture into a file on disk, or a QImage into TIFF bytes in memory. The encoder
 * settings come first: the path's extension picks the file type and the configuration fills in its
 * quality or compression. Encoding then lowers 16-bit samples where the format needs it, replaces
 * the loader's metadata with the output's own, and runs the matching libvips saver. Savers other
 * than BMP write through a target that owns the file descriptor and keeps the first system error.
 * BMP goes by path instead, through ImageMagick if libvips has it and otherwise through a writer
 * of its own. File encoding reports failure as EncodeError, the in-memory TIFF as an empty array.
 */
#include "BorderProcessor+Encode.h"
#include "BorderProcessor+EncodeMetadata.h"
#include "BorderProcessor.h"
#include "VipsRuntime.h"

#include <QColorSpace>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <utility>
#include <vips/vips8>

namespace BorderStages {

namespace {

using FileType = EncoderSettings::FileType;

// These are raw TIFF tag values, the same kind of number a source file's tag holds. The settings
// carry them in this form, and tiffCodec turns them into libvips' own values just before saving.
constexpr int tiffNone = 1;
constexpr int tiffLZW = 5;
constexpr int tiffDeflate = 8;

// Quality is a fraction, multiplied by 100 when it reaches the saver, so the limits give a Q from
// 5 to 100: a configured 0 becomes 0.05 and is written with Q 5.
double clampedQuality(double quality)
{
    return std::clamp(quality, 0.05, 1.0);
}

// For `original` the source's tag is passed on unchecked, so the result may be a scheme that
// cannot be written; tiffCodec settles that later. A source without a tag, such as a JPEG, gets
// deflate.
int tiffTag(TiffCompressionMode mode, const SourceInfo& source)
{
    switch (mode) {
    case TiffCompressionMode::none:
        return tiffNone;
    case TiffCompressionMode::lzw:
        return tiffLZW;
    case TiffCompressionMode::zip:
        return tiffDeflate;
    case TiffCompressionMode::original:
        break;
    }
    return source.tiffCompression.value_or(tiffDeflate);
}

// Fills the one field that belongs to `type` and leaves settings.type alone. A given `quality`
// wins over the configured one, but is limited to the same range. Fields left unset get their
// defaults in encodeImageFile.
void setCompressionForType(EncoderSettings& settings, FileType type, const BorderConfiguration& configuration,
    const SourceInfo& source, std::optional<double> quality)
{
    switch (type) {
    case FileType::jpeg:
        settings.quality = clampedQuality(quality.value_or(configuration.jpegQuality));
        break;
    case FileType::heic:
        settings.quality = clampedQuality(quality.value_or(configuration.heicQuality));
        break;
    case FileType::png:
        settings.pngCompression = std::clamp(configuration.pngCompression, 0, 9);
        break;
    case FileType::tiff:
        settings.tiffCompression = tiffTag(configuration.tiffCompressionMode, source);
        break;
    case FileType::bmp:
    case FileType::gif:
        break;
    }
}

// The codec for a TIFF compression tag. A scheme libtiff cannot apply to RGB pictures (the fax
// codings of bilevel scans) or does not know is written as deflate.
VipsForeignTiffCompression tiffCodec(int tag)
{
    // Tags 6 and 7 are the older and the newer JPEG scheme, and both are written as JPEG. A
    // fax-coded source with tag 4 reaches the default and comes out as deflate.
    switch (tag) {
    case 1:
        return VIPS_FOREIGN_TIFF_COMPRESSION_NONE;
    case 5:
        return VIPS_FOREIGN_TIFF_COMPRESSION_LZW;
    case 6:
    case 7:
        return VIPS_FOREIGN_TIFF_COMPRESSION_JPEG;
    case 32773:
        return VIPS_FOREIGN_TIFF_COMPRESSION_PACKBITS;
    case 34712:
        return VIPS_FOREIGN_TIFF_COMPRESSION_JP2K;
    case 50000:
        return VIPS_FOREIGN_TIFF_COMPRESSION_ZSTD;
    case 50001:
        return VIPS_FOREIGN_TIFF_COMPRESSION_WEBP;
    default:
        return VIPS_FOREIGN_TIFF_COMPRESSION_DEFLATE;
    }
}

// Must agree with the saver's choice in encodeImageFile, so an unset TIFF tag counts as deflate
// here as well. A wrong true would hand 16-bit samples to a codec that cannot take them.
bool keepsSixteenBits(FileType type, const EncoderSettings& settings)
{
    if (type == FileType::png)
        return true;
    if (type != FileType::tiff)
        return false;
    // libtiff's JPEG and WebP codecs take 8-bit samples only.
    const auto codec = tiffCodec(settings.tiffCompression.value_or(tiffDeflate));
    return codec != VIPS_FOREIGN_TIFF_COMPRESSION_JPEG && codec != VIPS_FOREIGN_TIFF_COMPRESSION_WEBP;
}

bool carriesProfile(FileType type)
{
    return type == FileType::jpeg || type == FileType::png || type == FileType::tiff
        || type == FileType::heic;
}

// The cast drops the fraction, so the added 0.5 is what rounds: 128 gives 0.998 and becomes 0, 129
// gives 1.002 and becomes 1. An alpha band is scaled in the same way as the colours.
vips::VImage eightBit(const vips::VImage& pixels)
{
    // Round rather than truncate: 65535 / 257 is exactly 255, and halves go up.
    return pixels.linear(1.0 / 257.0, 0.5)
        .cast(VIPS_FORMAT_UCHAR)
        .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
}

// An empty array leaves the field out altogether, rather than writing an empty block. The bytes
// are copied into the image, so the caller's array may be a temporary, as the results of
// uprightExif and uprightXmp are.
void setBlob(vips::VImage& image, const char* name, const QByteArray& bytes)
{
    if (!bytes.isEmpty())
        vips_image_set_blob_copy(image.get_image(), name, bytes.constData(), size_t(bytes.size()));
}

// The pixels with nothing of the loader's metadata but what we set: the working profile, the
// source's EXIF, XMP and IPTC corrected for upright, resized pixels, and orientation 1 (which the
// savers write into EXIF and TIFF headers), so no viewer turns the picture a second time.
vips::VImage withOutputMetadata(
    const vips::VImage& pixels, const QByteArray& profile, FileType type, const SourceInfo& source)
{
    // Both resolutions must be above 0 to be used; otherwise the copy keeps those the pixels
    // already have.
    auto options = vips::VImage::option();
    if (source.xResolution > 0 && source.yResolution > 0)
        options->set("xres", source.xResolution)->set("yres", source.yResolution);
    // Fields are removed and set on this copy, so the caller's image keeps its own metadata.
    vips::VImage out = pixels.copy(options);
    // Read before the loader's fields go: a render that may use more threads says so on its picture.
    const int allowedThreads = vips_image_get_concurrency(out.get_image(), 0);

    // The list is a separate array of names, so removing fields while walking it is fine, and it
    // has to be freed afterwards. It also names built-in header values such as the width, which
    // vips_image_remove leaves in place.
    gchar** fields = vips_image_get_fields(out.get_image());
    for (gchar** field = fields; *field; ++field)
        vips_image_remove(out.get_image(), *field);
    g_strfreev(fields);

    // The new fields may be set only after the loop above, which would remove them again. BMP and
    // GIF go without the profile.
    if (carriesProfile(type))
        setBlob(out, VIPS_META_ICC_NAME, profile);
    setBlob(out, VIPS_META_EXIF_NAME, uprightExif(source.exif, out.width(), out.height()));
    setBlob(out, VIPS_META_XMP_NAME, uprightXmp(source.xmp, out.width(), out.height()));
    setBlob(out, VIPS_META_IPTC_NAME, source.iptc);
    out.set(VIPS_META_ORIENTATION, 1);
    // libvips sizes the thread pool of the write by this field of the image it writes.
    const int threads = VipsRuntime::threadsPerImage() > 0 ? VipsRuntime::threadsPerImage() : allowedThreads;
    // A per-image count above 0 wins over the picture's own. With 0 there and 4 on the picture, 4
    // is written; with neither, the field stays out and libvips picks its default.
    if (threads > 0)
        out.set(VIPS_META_CONCURRENCY, threads);
    return out;
}

// The file an encoder writes, opened by us and written through a libvips target of our own: a
// failing write, seek or close leaves its errno here, with the render that made it. libvips keeps one
// error buffer for the whole process, which every other thread's render writes and clears, so its
// account of the failure cannot be trusted to belong to this file.
class FileTarget
{
public:
    // The file is created or emptied here, before the saver asks for any pixels. If it cannot be
    // opened, the system's message is thrown and no target is made.
    FileTarget(const QString& path, bool readable)
    {
        // The mode libvips gives the files it creates itself.
        m_fd = ::open(QFile::encodeName(path).constData(),
            (readable ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (m_fd < 0)
            throw EncodeError {qt_error_string(errno), {}};
        VipsTargetCustom* custom = vips_target_custom_new();
        g_signal_connect(custom, "write", G_CALLBACK(&FileTarget::written), this);
        g_signal_connect(custom, "end", G_CALLBACK(&FileTarget::ended), this);
        if (readable) {
            // libtiff reads back and seeks in what it wrote.
            g_signal_connect(custom, "read", G_CALLBACK(&FileTarget::readBack), this);
            g_signal_connect(custom, "seek", G_CALLBACK(&FileTarget::sought), this);
        }
        // The wrapper takes over the reference from vips_target_custom_new and releases it with
        // this object, so there is no unref of our own.
        m_target = vips::VTarget(VIPS_TARGET(custom));
    }
    // Closes the descriptor only if close() was not reached, for instance when an exception other
    // than VError passes through. An error at this point is dropped.
    ~FileTarget()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // The signal handlers hold this object's address, and the descriptor must have one owner. A
    // copy would close the file twice and leave the handlers pointing at the first object.
    FileTarget(const FileTarget&) = delete;
    FileTarget& operator=(const FileTarget&) = delete;

    const vips::VTarget& target() const { return m_target; }
    // The errno of the first failure, 0 when none.
    int error() const { return m_error; }
    // Closes the file: some file systems (network ones, quotas) report a failed write only here.
    void close()
    {
        // The member is cleared before closing, so neither a second call nor the destructor can
        // close a number the system has since given to another file. For the same reason this does
        // not go through checked(): on Linux an interrupted close has already released the
        // descriptor.
        const int fd = std::exchange(m_fd, -1);
        if (fd >= 0 && ::close(fd) != 0)
            remember(errno);
    }

private:
    void remember(int error)
    {
        // Later errors are often consequences of the first, so a full disk is not hidden by what
        // fails after it.
        if (m_error == 0)
            m_error = error;
    }
    // A system call on the file, again when a signal broke into it; its errno is kept on failure.
    template <typename Call>
    gint64 checked(Call call)
    {
        // A count shorter than asked for is returned as it is and is no error; libvips asks again
        // for the rest.
        gint64 result;
        do {
            result = call();
        } while (result < 0 && errno == EINTR);
        // errno has to be read before any other call can change it.
        if (result < 0)
            remember(errno);
        return result;
    }
    // Called from C by the signal, hence static: the emitting target comes first and the object
    // given at connection comes last.
    static gint64 written(VipsTargetCustom*, const void* data, gint64 length, FileTarget* self)
    {
        return self->checked([&] { return ::write(self->m_fd, data, size_t(length)); });
    }
    static gint64 readBack(VipsTargetCustom*, void* buffer, gint64 length, FileTarget* self)
    {
        return self->checked([&] { return ::read(self->m_fd, buffer, size_t(length)); });
    }
    // The signal expects the new position from the start of the file, which is what lseek returns.
    static gint64 sought(VipsTargetCustom*, gint64 offset, int whence, FileTarget* self)
    {
        return self->checked([&] { return ::lseek(self->m_fd, off_t(offset), whence); });
    }
    // Reports success without closing, because the close and its errno belong to close(), which
    // encodeImageFile calls once the saver is done.
    static int ended(VipsTargetCustom*, FileTarget*) { return 0; }

    int m_fd = -1;
    int m_error = 0;
    vips::VTarget m_target {nullptr};
};

void encodeBmp(const vips::VImage& pixels, const QString& path)
{
    // vips_type_find gives 0 when this libvips was built without the operation. Either writer
    // fails with a VError, so the caller has one kind of exception to turn into an EncodeError.
    if (vips_type_find("VipsOperation", "magicksave") != 0) {
        pixels.magicksave(QFile::encodeName(path).constData(), vips::VImage::option()->set("format", "bmp"));
        return;
    }
    writeBmpFile(pixels, path);
}

} // namespace

// Writes an uncompressed 24-bit BMP. The pixels must have 8-bit samples in red, green, blue order,
// since the loop reads three bytes a pixel; encodeImageFile lowers deep pictures before they get
// here.
void writeBmpFile(const vips::VImage& pixels, const QString& path)
{
    // There is no room for alpha in 24 bits, so it is blended onto flatten's default black
    // background first.
    vips::VImage rgb = pixels.bands() == 4 ? pixels.flatten().cast(VIPS_FORMAT_UCHAR) : pixels;
    const int width = rgb.width();
    const int height = rgb.height();
    // BMP rows are padded to a multiple of four bytes: 5 pixels take 15 bytes, and (15 + 3) & ~3
    // makes 16.
    const quint32 rowBytes = (quint32(width) * 3 + 3) & ~3u;
    const quint64 imageBytes = quint64(rowBytes) * quint64(height);
    // The header holds sizes in 32-bit fields, so the sum is made in 64 bits and checked before
    // the file is opened and emptied.
    if (imageBytes + 54 > 0xffffffffu)
        throw vips::VError("image too large for BMP");

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw vips::VError(file.errorString().toStdString());
    // A 14-byte file header followed by a 40-byte info header. Fields not set below stay 0, which
    // for the compression field means uncompressed.
    QByteArray header(54, '\0');
    auto put = [&header](int offset, int size, quint32 value) {
        for (int i = 0; i < size; ++i)
            header[offset + i] = char((value >> (8 * i)) & 0xff);
    };
    header[0] = 'B';
    header[1] = 'M';
    put(2, 4, quint32(54 + imageBytes));
    // The pixels begin right after both headers. `put` writes the lowest byte first, so 54 is
    // stored as 36 00 00 00 in hex.
    put(10, 4, 54);
    put(14, 4, 40);
    put(18, 4, quint32(width));
    put(22, 4, quint32(-height)); // negative: rows run top-down, so they can be streamed
    put(26, 2, 1);
    put(28, 2, 24);
    put(34, 4, quint32(imageBytes));
    // libvips counts pixels per millimetre and BMP per metre: 300 dpi is about 11.811 and is
    // stored as 11811.
    const double pixelsPerMetre = std::max(0.0, rgb.xres() * 1000.0);
    put(38, 4, quint32(std::lround(pixelsPerMetre)));
    put(42, 4, quint32(std::lround(std::max(0.0, rgb.yres() * 1000.0))));
    file.write(header);

    vips::VRegion region = vips::VRegion::new_from_image(rgb);
    // One buffer serves all rows. The loop writes only the first 3 * width bytes, so the padding
    // stays zero.
    QByteArray row(int(rowBytes), '\0');
    constexpr int strip = 64;
    // Pixels are computed 64 rows at a time, so a large picture is never held whole by this
    // writer. The last strip may be shorter: 100 rows make one of 64 and one of 36.
    for (int top = 0; top < height; top += strip) {
        const int rows = std::min(strip, height - top);
        region.prepare(0, top, width, rows);
        for (int y = top; y < top + rows; ++y) {
            // The address is asked for anew for each row, because rows in a region need not lie
            // directly after one another. It is valid only for rows that prepare has just covered.
            const auto* source = reinterpret_cast<const uchar*>(region.addr(0, y));
            for (int x = 0; x < width; ++x) {
                // BMP stores blue, green, red, so the first and third samples change places.
                row[3 * x] = char(source[3 * x + 2]);
                row[3 * x + 1] = char(source[3 * x + 1]);
                row[3 * x + 2] = char(source[3 * x]);
            }
            if (file.write(row) != row.size())
                throw vips::VError(file.errorString().toStdString());
        }
    }
    // QFile buffers its writes, so a full disk may show only here; the destructor's own flush
    // would lose the error.
    if (!file.flush())
        throw vips::VError(file.errorString().toStdString());
}

// Expects the extension without its dot, in any letter case. An unknown or empty one gives PNG.
EncoderSettings::FileType destinationFileType(const QString& pathExtension)
{
    const QString ext = pathExtension.toLower();
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg"))
        return FileType::jpeg;
    if (ext == QLatin1String("tif") || ext == QLatin1String("tiff"))
        return FileType::tiff;
    if (ext == QLatin1String("bmp"))
        return FileType::bmp;
    if (ext == QLatin1String("gif"))
        return FileType::gif;
    if (ext == QLatin1String("heic") || ext == QLatin1String("heif") || ext == QLatin1String("hif"))
        return FileType::heic;
    return FileType::png;
}

// The extension alone decides the file type. `format` only chooses which quality or compression
// setting is filled, so callers should pass a path whose extension fits the format.
EncoderSettings normalizedEncoderSettings(const QString& pathExtension, OutputFormatMode format,
    const BorderConfiguration& configuration, const SourceInfo& source, bool isQuickLook)
{
    EncoderSettings settings;
    settings.type = destinationFileType(pathExtension);
    // When the original is overwritten, `format` is ignored and the settings follow the
    // extension's type, as they do for the original format. The fixed Quick Look quality of 0.95
    // therefore applies only to an explicit JPEG or HEIC.
    if (!configuration.overwriteOriginal && format != OutputFormatMode::original) {
        const std::optional<double> quickLookQuality
            = isQuickLook ? std::optional<double>(0.95) : std::nullopt;
        switch (format) {
        case OutputFormatMode::jpeg:
            setCompressionForType(settings, FileType::jpeg, configuration, source, quickLookQuality);
            break;
        case OutputFormatMode::heic:
            setCompressionForType(settings, FileType::heic, configuration, source, quickLookQuality);
            break;
        case OutputFormatMode::png:
            setCompressionForType(settings, FileType::png, configuration, source, std::nullopt);
            break;
        case OutputFormatMode::tiff:
            setCompressionForType(settings, FileType::tiff, configuration, source, std::nullopt);
            break;
        case OutputFormatMode::original:
            break;
        }
    } else {
        setCompressionForType(settings, settings.type, configuration, source, std::nullopt);
    }
    return settings;
}

// Throws EncodeError with the system's message first and libvips' second; either may be empty. An
// open or close failure fills only the first, a BMP failure only the second.
void encodeImageFile(
    const EngineImage& image, const QString& path, const EncoderSettings& settings, const SourceInfo& source)
{
    const FileType type = settings.type;
    const vips::VImage pixels
        = image.isDeep() && !keepsSixteenBits(type, settings) ? eightBit(image.pixels) : image.pixels;
    const vips::VImage out = withOutputMetadata(pixels, image.workingProfile, type, source);
    if (type == FileType::bmp) {
        try {
            encodeBmp(out, path);
        } catch (const vips::VError& error) {
            VipsRuntime::forgetError();
            throw EncodeError {{}, QString::fromUtf8(error.what())};
        }
        return;
    }

    // Opening comes after the metadata work, so an exception there leaves an existing file
    // untouched.
    FileTarget file(path, type == FileType::tiff);
    try {
        switch (type) {
        // The quality is rounded, not truncated, because a product such as 0.29 * 100 lands just
        // below 29 and would become 28.
        case FileType::jpeg:
            // No Huffman optimisation: a second pass over every block costs more than the bytes it
            // saves.
            out.jpegsave_target(file.target(),
                vips::VImage::option()
                    ->set("Q", int(std::lround(settings.quality.value_or(0.75) * 100)))
                    ->set("optimize_coding", false));
            break;
        // The depth follows the samples that are really there, so an 8-bit picture is not widened
        // to 16.
        case FileType::png:
            out.pngsave_target(file.target(),
                vips::VImage::option()
                    ->set("compression", settings.pngCompression.value_or(6))
                    ->set("bitdepth", out.format() == VIPS_FORMAT_USHORT ? 16 : 8));
            break;
        case FileType::tiff:
            out.tiffsave_target(file.target(),
                vips::VImage::option()->set(
                    "compression", tiffCodec(settings.tiffCompression.value_or(tiffDeflate))));
            break;
        // keepsSixteenBits refuses HEIC, so the samples are 8-bit by now and the saver is told the
        // same depth.
        case FileType::heic:
            out.heifsave_target(file.target(),
                vips::VImage::option()
                    ->set("Q", int(std::lround(settings.quality.value_or(0.75) * 100)))
                    ->set("compression", VIPS_FOREIGN_HEIF_COMPRESSION_HEVC)
                    ->set("bitdepth", 8));
            break;
        case FileType::gif:
            out.gifsave_target(file.target());
            break;
        // BMP has already returned above; the case keeps the switch complete.
        case FileType::bmp:
            break;
        }
    } catch (const vips::VError& error) {
        VipsRuntime::forgetError();
        // Close before asking for the error, so that a failure reported only on closing still
        // reaches the message. If the system reported none, libvips' text stands alone.
        file.close();
        throw EncodeError {
            file.error() ? qt_error_string(file.error()) : QString(), QString::fromUtf8(error.what())};
    }
    // The saver can succeed and the file still be incomplete, so success is decided only after
    // closing.
    file.close();
    if (file.error())
        throw EncodeError {qt_error_string(file.error()), {}};
}

} // namespace BorderStages

// Returns an empty array for a null image, when libvips cannot start, or when a step throws.
QByteArray BorderProcessor::tiffData(const QImage& image)
{
    if (image.isNull() || !VipsRuntime::ensureStarted())
        return {};
    // Asked of the original image, because the converted one has an alpha channel whatever the
    // source had.
    const bool alpha = image.hasAlphaChannel();
    // Four bytes a pixel leave no padding at the end of a row, so the bits are one block.
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    try {
        // libvips reads these bytes in place, without a copy, so `rgba` must outlive every use of
        // `pixels`. It is declared outside the try block and lives until the function returns.
        vips::VImage pixels = vips::VImage::new_from_memory(const_cast<uchar*>(rgba.constBits()),
            size_t(rgba.sizeInBytes()), rgba.width(), rgba.height(), 4, VIPS_FORMAT_UCHAR);
        if (!alpha)
            pixels = pixels.extract_band(0, vips::VImage::option()->set("n", 3));
        pixels = pixels.copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
        const QByteArray profile
            = image.colorSpace().isValid() ? image.colorSpace().iccProfile() : QByteArray();
        if (!profile.isEmpty()) {
            // The image takes ownership of this block and frees it through `release`, so it must
            // be a separate allocation and not the QByteArray's own memory.
            void* copy = g_malloc(size_t(profile.size()));
            std::memcpy(copy, profile.constData(), size_t(profile.size()));
            const VipsCallbackFn release = [](void* data, void*) -> int {
                g_free(data);
                return 0;
            };
            pixels.set(VIPS_META_ICC_NAME, release, copy, size_t(profile.size()));
        }
        void* buffer = nullptr;
        size_t length = 0;
        // The predictor stores differences between neighbouring pixels, which deflate packs
        // better, and loses nothing.
        pixels.write_to_buffer(".tif", &buffer, &length,
            vips::VImage::option()
                ->set("compression", BorderStages::tiffCodec(BorderStages::tiffDeflate))
                ->set("predictor", VIPS_FOREIGN_TIFF_PREDICTOR_HORIZONTAL));
        // libvips allocated the buffer, so its bytes are copied into the array before it is freed
        // with g_free.
        QByteArray bytes(static_cast<const char*>(buffer), qsizetype(length));
        g_free(buffer);
        return bytes;
    } catch (const std::exception&) {
        VipsRuntime::forgetError();
        return {};
    }
}
