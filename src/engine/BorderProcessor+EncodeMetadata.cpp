/*
 * Reads one tag straight from a TIFF file on disk, and corrects orientation and pixel size inside
 * EXIF and XMP blocks held in memory. An EXIF block is itself a small TIFF structure, so both
 * tasks go through the same byte view, which knows the byte order. EXIF is patched in two walks,
 * because the first directory holds the offset of the second. XMP is text and is changed by
 * pattern replacement instead. No state is kept between calls, and the arrays passed in are left
 * as they were.
 */
#include "BorderProcessor+EncodeMetadata.h"

#include <QFile>
#include <QRegularExpression>

#include <cstdint>
#include <cstring>

namespace BorderStages {

namespace {

constexpr quint16 tagCompression = 259;
constexpr quint16 tagOrientation = 274;
constexpr quint16 tagExifIfd = 34665;
constexpr quint16 tagPixelXDimension = 40962;
constexpr quint16 tagPixelYDimension = 40963;
constexpr quint16 typeShort = 3;
constexpr quint16 typeLong = 4;

// Reads and writes integers of one TIFF structure in its own byte order, every access bounds-checked.
class TiffBytes
{
public:
    // Holds a bare pointer and does not own the bytes: the buffer must outlive this object and
    // must not be reallocated meanwhile.
    TiffBytes(uchar* data, qsizetype size, bool bigEndian)
        : m_data(data)
        , m_size(size)
        , m_bigEndian(bigEndian)
    {
    }

    // Offsets come from 32-bit fields and lengths are small, so the 64-bit sum cannot overflow.
    bool has(qint64 offset, qint64 length) const
    {
        return offset >= 0 && length >= 0 && offset + length <= m_size;
    }

    // Does no range test of its own: callers first establish the range with has() or a size check.
    // The bytes 01 02 give 258 in big-endian order and 513 in little-endian order.
    quint64 read(qint64 offset, int length) const
    {
        quint64 value = 0;
        for (int i = 0; i < length; ++i) {
            const quint64 byte = m_data[offset + i];
            value |= m_bigEndian ? byte << (8 * (length - 1 - i)) : byte << (8 * i);
        }
        return value;
    }

    void write(qint64 offset, int length, quint64 value)
    {
        for (int i = 0; i < length; ++i) {
            const int shift = m_bigEndian ? 8 * (length - 1 - i) : 8 * i;
            m_data[offset + i] = uchar((value >> shift) & 0xff);
        }
    }

private:
    uchar* m_data;
    qsizetype m_size;
    bool m_bigEndian;
};

// Calls `visit(entryOffset, tag, type, count)` for each entry of the classic-TIFF IFD at `ifd`.
template <typename Visit>
bool forEachEntry(const TiffBytes& tiff, qint64 ifd, Visit visit)
{
    if (!tiff.has(ifd, 2))
        return false;
    const int count = int(tiff.read(ifd, 2));
    // The whole table is tested before the first visit, so a visitor may read and write all 12
    // bytes of its entry. With 3 entries at offset 8, bytes 10 to 45 must exist.
    if (!tiff.has(ifd + 2, qint64(count) * 12))
        return false;
    for (int i = 0; i < count; ++i) {
        const qint64 entry = ifd + 2 + qint64(i) * 12;
        visit(entry, quint16(tiff.read(entry, 2)), quint16(tiff.read(entry + 2, 2)), tiff.read(entry + 4, 4));
    }
    return true;
}

// A one-value SHORT or LONG entry set to `value`; a SHORT that cannot hold it becomes a LONG, which
// still fits the entry's own four value bytes.
void setInlineInteger(TiffBytes& tiff, qint64 entry, quint16 type, quint64 count, quint32 value)
{
    if (count != 1 || (type != typeShort && type != typeLong))
        return;
    if (type == typeShort && value <= 0xffff) {
        // A SHORT fills the first two of the four value bytes in either byte order, and the other
        // two are cleared. 6000 fits here, while 70000 goes on to the LONG form below.
        tiff.write(entry + 8, 2, value);
        tiff.write(entry + 10, 2, 0);
        return;
    }
    tiff.write(entry + 2, 2, typeLong);
    tiff.write(entry + 8, 4, value);
}

// Every match of `pattern` replaced by its captures 1 and 2, then `value`, then capture 3.
QString replaceValues(const QString& text, const QRegularExpression& pattern, const QString& value)
{
    // Copies the text between matches unchanged and inserts the value literally. Matching runs
    // over the untouched input, so inserted text is not scanned again.
    QString result;
    qsizetype last = 0;
    auto matches = pattern.globalMatch(text);
    while (matches.hasNext()) {
        const auto match = matches.next();
        result += QStringView(text).mid(last, match.capturedStart() - last);
        result += match.captured(1) + match.captured(2) + value + match.captured(3);
        last = match.capturedEnd();
    }
    result += QStringView(text).mid(last);
    return result;
}

} // namespace

std::optional<int> readTiffCompression(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Sixteen bytes cover the 8-byte classic header and the 16-byte BigTIFF one. A shorter read
    // can still pass as classic TIFF.
    QByteArray header = file.read(16);
    if (header.size() < 8)
        return std::nullopt;
    const bool bigEndian = header.startsWith("MM");
    if (!bigEndian && !header.startsWith("II"))
        return std::nullopt;
    TiffBytes head(reinterpret_cast<uchar*>(header.data()), header.size(), bigEndian);
    const quint64 magic = head.read(2, 2);
    const bool bigTiff = magic == 43;
    if (magic != 42 && !(bigTiff && header.size() == 16))
        return std::nullopt;

    const quint64 ifd = bigTiff ? head.read(8, 8) : head.read(4, 4);
    const int countSize = bigTiff ? 8 : 2;
    const int entrySize = bigTiff ? 20 : 12;
    if (!file.seek(qint64(ifd)))
        return std::nullopt;
    // An offset beyond the end of the file shows up here as a short read.
    QByteArray countBytes = file.read(countSize);
    if (countBytes.size() != countSize)
        return std::nullopt;
    const quint64 count
        = TiffBytes(reinterpret_cast<uchar*>(countBytes.data()), countSize, bigEndian).read(0, countSize);
    // The count comes from the file, so it is bounded before it sizes a read: at most 4096 entries
    // of 20 bytes, or 81920 bytes.
    if (count > 4096)
        return std::nullopt;
    QByteArray entries = file.read(qint64(count) * entrySize);
    if (entries.size() != qint64(count) * entrySize)
        return std::nullopt;
    TiffBytes table(reinterpret_cast<uchar*>(entries.data()), entries.size(), bigEndian);
    for (quint64 i = 0; i < count; ++i) {
        const qint64 entry = qint64(i) * entrySize;
        if (table.read(entry, 2) != tagCompression)
            continue;
        const quint64 type = table.read(entry + 2, 2);
        // The value follows tag (2 bytes), type (2) and count, which takes 4 bytes in classic TIFF
        // and 8 in BigTIFF.
        const qint64 value = entry + (bigTiff ? 12 : 8);
        // Only two bytes are read, because a SHORT sits at the start of its field. Reading four in
        // a big-endian file would turn 5 into 327680.
        if (type == typeShort)
            return int(table.read(value, 2));
        if (type == typeLong)
            return int(table.read(value, 4));
        return std::nullopt;
    }
    return std::nullopt;
}

QByteArray uprightExif(const QByteArray& exif, int width, int height)
{
    QByteArray bytes = exif;
    const qsizetype start = bytes.startsWith(QByteArray("Exif\0\0", 6)) ? 6 : 0;
    if (bytes.size() < start + 8)
        return exif;
    // The non-const data() detaches the copy from the caller's array, so the patches below do not
    // reach the original.
    uchar* data = reinterpret_cast<uchar*>(bytes.data()) + start;
    const bool bigEndian = std::memcmp(data, "MM", 2) == 0;
    if (!bigEndian && std::memcmp(data, "II", 2) != 0)
        return exif;
    // Offsets inside the block count from the byte-order mark, so the view starts after any "Exif"
    // prefix.
    TiffBytes tiff(data, bytes.size() - start, bigEndian);
    if (tiff.read(2, 2) != 42)
        return exif;

    // Only noted during the first walk and followed afterwards. If that second directory does not
    // parse, the orientation change is still returned.
    qint64 exifIfd = -1;
    const bool parsed = forEachEntry(
        tiff, qint64(tiff.read(4, 4)), [&](qint64 entry, quint16 tag, quint16 type, quint64 count) {
            if (tag == tagOrientation)
                setInlineInteger(tiff, entry, type, count, 1);
            else if (tag == tagExifIfd && count == 1 && type == typeLong)
                exifIfd = qint64(tiff.read(entry + 8, 4));
        });
    if (!parsed)
        return exif;
    if (exifIfd > 0) {
        forEachEntry(tiff, exifIfd, [&](qint64 entry, quint16 tag, quint16 type, quint64 count) {
            if (tag == tagPixelXDimension)
                setInlineInteger(tiff, entry, type, count, quint32(width));
            else if (tag == tagPixelYDimension)
                setInlineInteger(tiff, entry, type, count, quint32(height));
        });
    }
    return bytes;
}

QByteArray uprightXmp(const QByteArray& xmp, int width, int height)
{
    if (xmp.isEmpty())
        return xmp;
    QString text = QString::fromUtf8(xmp);
    const auto setProperty = [&text](const QString& name, const QString& value) {
        // Accepts any namespace prefix, since a packet may bind its own. It adds no capturing
        // group, which keeps the group numbers in both patterns below valid.
        const QString qualified = QStringLiteral("[A-Za-z_][\\w.-]*:") + name;
        // Attribute form: tiff:Orientation="6".
        static const QString attribute = QStringLiteral("(\\b%1\\s*=\\s*)([\"'])[^\"']*(\\2)");
        // Group 2 is the opening quote and group 3 must repeat it, so the attribute keeps its
        // quote style.
        text = replaceValues(text, QRegularExpression(attribute.arg(qualified)), value);
        // Element form: <tiff:Orientation>6</tiff:Orientation>.
        static const QString element = QStringLiteral("(<%1>)()[^<]*(</)");
        // Group 2 is empty here, so that replaceValues can treat both forms alike.
        text = replaceValues(text, QRegularExpression(element.arg(qualified)), value);
    };
    setProperty(QStringLiteral("Orientation"), QStringLiteral("1"));
    setProperty(QStringLiteral("PixelXDimension"), QString::number(width));
    setProperty(QStringLiteral("PixelYDimension"), QString::number(height));
    return text.toUtf8();
}

} // namespace BorderStages
