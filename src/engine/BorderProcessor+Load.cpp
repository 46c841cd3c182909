// Loading: the source's header and metadata, the decoded first image made upright, and the pixels
// brought into the working colour space once.

#include "BorderProcessor+EncodeMetadata.h"
#include "BorderProcessor+Load.h"
#include "ProcessorError.h"
#include "VipsRuntime.h"
#include "WorkingColorSpace.h"

#include <QFileInfo>

#include <algorithm>

namespace BorderStages {

namespace {

// The pointer from get_blob belongs to the image, so the bytes are copied into an array that can
// outlive it. An absent field gives an empty array.
QByteArray blobField(const vips::VImage& image, const char* name)
{
    if (image.get_typeof(name) == 0)
        return {};
    size_t length = 0;
    const void* data = image.get_blob(name, &length);
    return QByteArray(static_cast<const char*>(data), qsizetype(length));
}

int intField(const vips::VImage& image, const char* name, int fallback)
{
    if (image.get_typeof(name) == 0)
        return fallback;
    // A field may exist and still not be readable as an integer; that counts as absent.
    try {
        return image.get_int(name);
    } catch (const vips::VError&) {
        return fallback;
    }
}

// The storage width of one sample, used when the file states no bits per sample. It can exceed the
// real precision: 12-bit data held in 16-bit samples counts as 16.
int bitsOfFormat(VipsBandFormat format)
{
    switch (format) {
    case VIPS_FORMAT_UCHAR:
    case VIPS_FORMAT_CHAR:
        return 8;
    case VIPS_FORMAT_USHORT:
    case VIPS_FORMAT_SHORT:
        return 16;
    case VIPS_FORMAT_FLOAT:
    case VIPS_FORMAT_UINT:
    case VIPS_FORMAT_INT:
        return 32;
    case VIPS_FORMAT_DOUBLE:
        return 64;
    default:
        return 8;
    }
}

// Truncated or corrupt files must fail, not come out half grey.
vips::VOption* decodeOptions(bool sequential)
{
    // libvips frees an option list in the call that uses it, so each load needs a list of its own.
    vips::VOption* options = vips::VImage::option()->set("fail_on", VIPS_FAIL_ON_TRUNCATED);
    if (sequential)
        options->set("access", VIPS_ACCESS_SEQUENTIAL);
    return options;
}

// Applies an EXIF orientation (1...8) to pixels stored as the file holds them.
vips::VImage upright(const vips::VImage& image, int orientation)
{
    switch (orientation) {
    case 2:
        return image.flip(VIPS_DIRECTION_HORIZONTAL);
    case 3:
        return image.rot(VIPS_ANGLE_D180);
    case 4:
        return image.flip(VIPS_DIRECTION_VERTICAL);
    // Orientation 5 mirrors across the main diagonal. In a picture of height H the quarter turn
    // takes (x, y) to (H-1-y, x), and the flip then gives (y, x).
    case 5:
        return image.rot(VIPS_ANGLE_D90).flip(VIPS_DIRECTION_HORIZONTAL);
    case 6:
        return image.rot(VIPS_ANGLE_D90);
    case 7:
        // The mirror across the other diagonal: (x, y) ends at (H-1-y, W-1-x) in a W x H picture.
        return image.rot(VIPS_ANGLE_D270).flip(VIPS_DIRECTION_HORIZONTAL);
    case 8:
        return image.rot(VIPS_ANGLE_D270);
    // Orientation 1 and any value outside the range leave the pixels as stored.
    default:
        return image;
    }
}

vips::VImage toDepth(const vips::VImage& image, bool deep)
{
    const VipsBandFormat format = image.format();
    if (deep) {
        if (format == VIPS_FORMAT_USHORT)
            return image;
        // The factor 257 maps 0...255 exactly onto 0...65535. 128 becomes 32896, and the shift by
        // 8 further down would bring back 128.
        if (format == VIPS_FORMAT_UCHAR)
            return (image * 257).cast(VIPS_FORMAT_USHORT);
        // Float sources hold 0...1.
        return (image * 65535).cast(VIPS_FORMAT_USHORT);
    }
    if (format == VIPS_FORMAT_UCHAR)
        return image;
    if (format == VIPS_FORMAT_USHORT)
        return (image >> 8).cast(VIPS_FORMAT_UCHAR);
    // What is left is scaled as 0...1, like the deep branch. The cast clips, so 1.2 becomes 306
    // and ends as 255.
    return (image * 255).cast(VIPS_FORMAT_UCHAR);
}

// Grey, CMYK and Lab sources are converted to sRGB; RGB sources keep their numbers.
vips::VImage toRGB(const vips::VImage& image, const QByteArray& profile, bool deep, bool& convertedToSRGB)
{
    const VipsInterpretation interpretation = image.interpretation();
    const int bands = image.bands();
    // Used only in the grey branch, where it comes down to two bands. In a CMYK picture the fourth
    // band is ink, not alpha.
    const bool alpha = bands == 2 || bands == 4 || bands > 4;
    const bool cmyk = interpretation == VIPS_INTERPRETATION_CMYK && bands >= 4;
    const bool lab = interpretation == VIPS_INTERPRETATION_LAB || interpretation == VIPS_INTERPRETATION_LABS;
    const bool grey = bands <= 2;
    convertedToSRGB = false;
    // Three or four bands pass through untouched and further bands are dropped. The flag stays
    // false, so an embedded RGB profile still describes these numbers.
    if (!cmyk && !lab && !grey)
        return bands > 4 ? image.extract_band(0, vips::VImage::option()->set("n", 4)) : image;

    // Set for every path below, including grey, whose numbers do not change: the caller must then
    // label the result sRGB and not use the embedded profile.
    convertedToSRGB = true;
    // The second half can only apply to Lab pixels that carry a profile of another kind, since RGB
    // has already returned and grey is excluded.
    if (cmyk || (!profile.isEmpty() && !WorkingColorSpace::isRGBProfile(profile) && !grey)) {
        // The embedded CMYK profile where there is one, libvips's default CMYK profile otherwise.
        vips::VImage converted = image.icc_transform("srgb",
            vips::VImage::option()
                ->set("embedded", true)
                ->set("intent", VIPS_INTENT_RELATIVE)
                ->set("depth", deep ? 16 : 8));
        return converted;
    }
    // The target space already has the wanted depth, so toDepth finds nothing left to scale.
    if (lab)
        return image.colourspace(deep ? VIPS_INTERPRETATION_RGB16 : VIPS_INTERPRETATION_sRGB);
    // Grey: the same numbers in all three channels.
    vips::VImage value = image.extract_band(0);
    vips::VImage rgb = vips::VImage::bandjoin({value, value, value});
    // Alpha follows as the fourth band, so a grey source ends with three or four bands like an RGB
    // one.
    if (alpha)
        rgb = rgb.bandjoin(image.extract_band(1));
    return rgb;
}

} // namespace

SourceInfo loadImagePropertiesAndMetadata(const QUrl& url)
{
    SourceInfo source;
    source.url = url;
    source.path = url.toLocalFile();
    // A URL that is not a local file gives an empty path. Either way the result carries no more
    // than the URL and path.
    if (!VipsRuntime::ensureStarted() || source.path.isEmpty())
        return source;
    const QByteArray path = QFile::encodeName(source.path);
    const char* loader = vips_foreign_find_load(path.constData());
    if (!loader) {
        // A failed lookup leaves text in libvips's error buffer, where it would be joined to the
        // message of a later failure.
        VipsRuntime::forgetError();
        return source;
    }
    try {
        // Opening reads the header; libvips decodes pixels only when they are asked for, so this
        // stays cheap for large pictures.
        const vips::VImage header = vips::VImage::new_from_file(path.constData(), decodeOptions(true));
        source.readable = true;
        // Shortens a class name such as VipsForeignLoadJpegFile to "jpegfile". The format tests
        // elsewhere therefore compare the start of the name, not the whole.
        source.loader = QString::fromLatin1(loader).remove(QStringLiteral("VipsForeignLoad")).toLower();
        source.width = header.width();
        source.height = header.height();
        source.bands = header.bands();
        source.bitsPerSample = intField(header, "bits-per-sample", bitsOfFormat(header.format()));
        const int orientation = intField(header, "orientation", 1);
        // Anything outside 1...8 is treated as upright.
        source.orientation = orientation >= 1 && orientation <= 8 ? orientation : 1;
        source.iccProfile = blobField(header, "icc-profile-data");
        source.exif = blobField(header, "exif-data");
        source.xmp = blobField(header, "xmp-data");
        source.iptc = blobField(header, "iptc-data");
        source.xResolution = header.xres();
        source.yResolution = header.yres();
        if (source.loader.startsWith(QLatin1String("tiff")))
            source.tiffCompression = readTiffCompression(source.path);
    } catch (const vips::VError&) {
        VipsRuntime::forgetError();
        // The flag was set before the fields were read, so it has to be taken back. Some fields
        // may already be filled: callers must test readable first.
        source.readable = false;
    }
    return source;
}

bool sourceLikelyHighBitDepth(const SourceInfo& source)
{
    // Depths such as 10 or 12 count as deep because they are no multiple of 8, and 64 because it
    // is above 32. A 16-bit PNG gives false here, but loadImage also looks at the decoded format.
    const int depth = source.bitsPerSample;
    if (depth > 32 || depth % 8 != 0)
        return true;
    // A TIFF says its bits per sample outright; 16 there means a deep source.
    return source.loader.startsWith(QLatin1String("tiff")) && depth > 8;
}

// Repeats the range check so that it also holds for a SourceInfo that was filled in some other
// way.
int sourceOrientation(const SourceInfo& source)
{
    return source.orientation >= 1 && source.orientation <= 8 ? source.orientation : 1;
}

namespace {
// The common last stage of loadImage and loadThumbnail: colour conversion, turning, depth, then
// the label and profile that match the resulting numbers.
EngineImage inWorkingSpace(const vips::VImage& decoded, const SourceInfo& source, bool deep, int orientation)
{
    const bool keepsProfile = WorkingColorSpace::isRGBProfile(source.iccProfile);
    bool convertedToSRGB = false;
    vips::VImage pixels = toRGB(decoded, source.iccProfile, deep, convertedToSRGB);
    pixels = toDepth(upright(pixels, orientation), deep);
    // Changing the sample format does not update the colour label: 8-bit sRGB widened to 16 bits
    // would still be marked as 8-bit sRGB, and later operations would assume the wrong range. The
    // copy has its own header, so the decoded image is not altered.
    pixels = pixels.copy(vips::VImage::option()->set(
        "interpretation", deep ? VIPS_INTERPRETATION_RGB16 : VIPS_INTERPRETATION_sRGB));
    EngineImage image;
    image.pixels = pixels;
    // The embedded profile is kept only while the numbers are still in its space; after a
    // conversion it would describe them wrongly.
    image.workingProfile
        = keepsProfile && !convertedToSRGB ? source.iccProfile : WorkingColorSpace::srgbProfile();
    return image;
}
} // namespace

EngineImage loadImage(const SourceInfo& source, bool preserveHighBitDepth, bool streaming)
{
    const QString name = QFileInfo(source.path).fileName();
    if (!source.readable)
        throw ProcessorError::loadFailed(name.isEmpty() ? source.url.fileName() : name);
    const int orientation = sourceOrientation(source);
    try {
        const QByteArray path = QFile::encodeName(source.path);
        // Rotating needs the whole picture at once.
        vips::VImage decoded
            = vips::VImage::new_from_file(path.constData(), decodeOptions(streaming && orientation == 1));
        const bool decodedDeep
            = decoded.format() != VIPS_FORMAT_UCHAR && decoded.format() != VIPS_FORMAT_CHAR;
        bool deep = false;
        // Either sign is enough: samples decoded wider than 8 bits, or a source whose stated depth
        // suggests more than the decoder delivered.
        if (preserveHighBitDepth)
            deep = decodedDeep || sourceLikelyHighBitDepth(source);
        // An upright picture that needs no deeper render is used as decoded, at its own depth.
        if (orientation == 1 && !deep)
            deep = decodedDeep;

        return inWorkingSpace(decoded, source, deep, orientation);
    } catch (const vips::VError&) {
        VipsRuntime::forgetError();
        throw ProcessorError::loadFailed(name);
    }
}

EngineImage loadThumbnail(const SourceInfo& source, int maxEdge)
{
    const QString name = QFileInfo(source.path).fileName();
    if (!source.readable)
        throw ProcessorError::loadFailed(name.isEmpty() ? source.url.fileName() : name);
    try {
        const QByteArray path = QFile::encodeName(source.path);
        // Keeps the edge at 1 or more; with an edge of 0 the scale would come out as 0.
        const int edge = std::max(1, maxEdge);
        const int longSide = std::max({1, source.width, source.height});
        vips::VOption* options = decodeOptions(true);
        // JPEG decodes at 1/2, 1/4 or 1/8 scale for a fraction of the work; take the smallest scale
        // that still leaves at least the wanted size, then resample the rest of the way.
        if (source.loader.startsWith(QLatin1String("jpeg"))) {
            int shrink = 1;
            // For 4000 x 3000 and an edge of 900, 2000 and 1000 are still large enough but 500 is
            // not, so the loop stops at 4.
            while (shrink < 8 && longSide / (shrink * 2) >= edge)
                shrink *= 2;
            if (shrink > 1)
                options->set("shrink", shrink);
        }
        vips::VImage decoded = vips::VImage::new_from_file(path.constData(), options);
        // Measured on the decoded picture, as the JPEG scale has already changed its size.
        // Continuing the example, 1000 x 750 is resampled by 0.9 to 900 x 675.
        const int decodedLong = std::max(decoded.width(), decoded.height());
        if (decodedLong > edge) {
            const double factor = double(edge) / decodedLong;
            const int width = std::max(1, int(std::round(decoded.width() * factor)));
            const int height = std::max(1, int(std::round(decoded.height() * factor)));
            // Each axis gets its own scale, worked out from its rounded size, so 1000 x 333 at an
            // edge of 500 aims for exactly 500 x 167.
            decoded = decoded.resize(double(width) / decoded.width(),
                vips::VImage::option()->set("vscale", double(height) / decoded.height()));
        }
        // Turning after the reduction is cheaper and cannot break the limit: a quarter turn swaps
        // the sides but leaves the long side the same.
        return inWorkingSpace(decoded, source, false, sourceOrientation(source));
    } catch (const vips::VError&) {
        VipsRuntime::forgetError();
        throw ProcessorError::loadFailed(name);
    }
}

EngineImage downscaled(const EngineImage& image, int targetEdge)
{
    const int longSide = std::max(image.width(), image.height());
    // Also catches an empty picture, which would otherwise divide by zero below.
    if (targetEdge >= longSide || longSide == 0)
        return image;
    const double factor = double(targetEdge) / longSide;
    const int width = std::max(1, int(std::round(image.width() * factor)));
    const int height = std::max(1, int(std::round(image.height() * factor)));
    // Copying the whole image carries the working profile along; only the pixels are replaced.
    EngineImage result = image;
    // If the result falls short by a row or column, the embed below repeats the edge pixels, so no
    // black line appears.
    vips::VImage resized = image.pixels.resize(double(width) / image.width(),
        vips::VImage::option()->set("vscale", double(height) / image.height()));
    // Resampling may land one pixel off the rounded size; the size is part of the contract.
    if (resized.width() != width || resized.height() != height)
        resized = resized.embed(0, 0, width, height, vips::VImage::option()->set("extend", VIPS_EXTEND_COPY));
    // Casting back guarantees the caller the sample format it passed in.
    result.pixels = resized.cast(image.pixels.format());
    return result;
}

QImage displayImage(const EngineImage& image)
{
    vips::VImage pixels = image.pixels;
    // Pixels already in sRGB skip the transform, and so do pixels with no profile, which are shown
    // as they are.
    if (image.workingProfile != WorkingColorSpace::srgbProfile() && !image.workingProfile.isEmpty()) {
        // The profile is attached to a copy because setting a field on the shared image would
        // change the caller's picture. The transform then finds it through "embedded".
        vips::VImage tagged = pixels.copy();
        vips_image_set_blob_copy(tagged.get_image(), "icc-profile-data", image.workingProfile.constData(),
            size_t(image.workingProfile.size()));
        pixels = tagged.icc_transform("srgb",
            vips::VImage::option()
                ->set("embedded", true)
                ->set("intent", VIPS_INTENT_RELATIVE)
                ->set("depth", 8));
    }
    // 16-bit samples reach this point only when the transform was skipped, since its output is
    // 8-bit. The shift takes 65535 to 255.
    if (pixels.format() == VIPS_FORMAT_USHORT)
        pixels = (pixels >> 8).cast(VIPS_FORMAT_UCHAR);
    else if (pixels.format() != VIPS_FORMAT_UCHAR)
        pixels = pixels.cast(VIPS_FORMAT_UCHAR);
    // A header of its own for the field below, never the caller's picture.
    pixels = pixels.bands() == 3 ? pixels.bandjoin_const({255}) : pixels.copy();
    // A preview-sized picture is written before a whole pool of threads has woken up: it takes a
    // thread per so many pixels, up to what a lone render may use (libvips' own count is one, for
    // the batch). Any number of threads writes the same pixels.
    constexpr double pixelsPerThread = 160000;
    // 1600 x 1000 pixels ask for 10 threads, while 400 x 400 ask for 1 and are raised to 2. The
    // solo limit is applied last and so wins even when it is 1. Multiplying as double avoids
    // integer overflow.
    const int threads = int(double(pixels.width()) * pixels.height() / pixelsPerThread);
    pixels.set(VIPS_META_CONCURRENCY, std::min(std::max(2, threads), VipsRuntime::soloRenderThreads()));
    size_t size = 0;
    // The pipeline built so far runs here. Nothing is caught in this function, so a decode or
    // conversion error reaches the caller as a VError.
    void* memory = pixels.write_to_memory(&size);
    // The image uses the buffer without copying it, and the cleanup function frees it once the
    // last QImage sharing it is gone. The stride of width x 4 depends on the four 8-bit bands
    // ensured above.
    return QImage(
        static_cast<uchar*>(memory), pixels.width(), pixels.height(), pixels.width() * 4,
        QImage::Format_RGBA8888, [](void* data) { g_free(data); }, memory);
}

} // namespace BorderStages
