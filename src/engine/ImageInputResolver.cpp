#include "ImageInputResolver.h"

#include "PropertyList.h"
#include "RegularFile.h"
#include "VipsRuntime.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <dirent.h>
#include <exception>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <vector>
#include <vips/vips8>

namespace {

// A clipping names a file in a few words; anything beyond this is not worth holding in memory.
constexpr qint64 clippingReadLimit = 1024 * 1024;

QString localPath(const QUrl& url)
{
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

// Lowercased text after the last dot of the file name. A leading dot starts a hidden name, not an
// extension, so ".jpg" alone has none.
QString pathExtension(const QString& path)
{
    const QString name = path.section(QLatin1Char('/'), -1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        return {};
    return name.mid(dot + 1).toLower();
}

bool isFolder(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

// Follows a symbolic link: a link to an image file stands for that file. A FIFO, socket or device
// is not one, whatever its name: the image library would wait on it, or read it without end.
bool isRegularFile(const QString& path)
{
    return RegularFile::isRegular(path);
}

bool hasSupportedExtension(const QString& path)
{
    return ImageInputResolver::supportedExtensions().contains(pathExtension(path));
}

bool isEmptyFile(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && info.size() == 0;
}

// Reads the header only: a folder of large photos is checked without decoding any of them.
bool isUsableImage(const QString& path)
{
    if (!isRegularFile(path) || !hasSupportedExtension(path) || !VipsRuntime::ensureStarted())
        return false;
    const QByteArray name = QFile::encodeName(path);
    if (!vips_foreign_find_load(name.constData())) {
        VipsRuntime::forgetError();
        return false;
    }
    try {
        const vips::VImage header = vips::VImage::new_from_file(
            name.constData(), vips::VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL));
        return header.width() > 0 && header.height() > 0;
    } catch (const std::exception&) {
        VipsRuntime::forgetError();
        return false;
    }
}

// A file whose name is not valid UTF-8 cannot be reached through the text of its path (the bytes
// that do not decode became U+FFFD), and Qt's folder listings leave it out. The visible ones with
// an image's extension in `folder`, under their decoded names, so they can be named to the user
// instead of vanishing.
QStringList unreadableImageNames(const QString& folder)
{
    QStringList names;
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray bytes(entry->d_name);
        if (bytes.startsWith('.'))
            continue;
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        const QString decoded = decoder.decode(bytes);
        if (!decoder.hasError() || !hasSupportedExtension(decoded))
            continue;
        struct stat info = {};
        const QByteArray path = QFile::encodeName(folder) + '/' + bytes;
        if (::stat(path.constData(), &info) == 0 && S_ISREG(info.st_mode))
            names.append(QFile::decodeName(bytes));
    }
    ::closedir(dir);
    return names;
}

bool isUnreadableImageName(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.fileName().contains(QChar::ReplacementCharacter) || info.exists())
        return false;
    return unreadableImageNames(info.absolutePath()).contains(info.fileName());
}

void appendUnreadableImages(const QString& folder, QList<QUrl>* unreadable)
{
    if (!unreadable)
        return;
    for (const QString& name : unreadableImageNames(folder))
        unreadable->append(QUrl::fromLocalFile(QDir(folder).filePath(name)));
}

std::optional<QUrl> usableImageURL(const QString& path)
{
    if (isUsableImage(path))
        return QUrl::fromLocalFile(path);
    return std::nullopt;
}

std::optional<QUrl> extractFirstFileURLFromText(const QString& text)
{
    const QString scheme = QStringLiteral("file://");
    QStringList pieces;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool separator = i == text.size() || text.at(i).isSpace();
        if (separator && start >= 0) {
            pieces.append(text.mid(start, i - start));
            start = -1;
        } else if (!separator && start < 0) {
            start = i;
        }
    }

    for (const QString& piece : pieces) {
        if (piece.startsWith(scheme)) {
            QUrl url(piece, QUrl::StrictMode);
            if (url.host().compare(QLatin1StringView("localhost"), Qt::CaseInsensitive) == 0)
                url.setHost(QString());
            if (url.isValid() && url.isLocalFile()) {
                if (std::optional<QUrl> found = usableImageURL(url.toLocalFile()))
                    return found;
            }
        }
        QString path = piece;
        if (path == QLatin1StringView("~") || path.startsWith(QLatin1StringView("~/")))
            path = QDir::homePath() + path.mid(1);
        // A relative word would be looked up in whatever folder the application was started from,
        // which has nothing to do with the clipping.
        if (!QDir::isAbsolutePath(path))
            continue;
        if (std::optional<QUrl> found = usableImageURL(path))
            return found;
    }
    return std::nullopt;
}

// The text of a clipping read only in part: a character cut at the limit is dropped, and so is the
// last word, which may be a path cut short that happens to name another file.
std::optional<QString> decodeClippingText(QByteArray bytes, bool truncated)
{
    if (truncated) {
        qsizetype lead = bytes.size() - 1;
        while (lead >= 0 && bytes.size() - lead < 4 && (static_cast<uchar>(bytes.at(lead)) & 0xC0) == 0x80)
            --lead;
        if (lead >= 0) {
            const uchar first = static_cast<uchar>(bytes.at(lead));
            const qsizetype length = first < 0x80 ? 1 : first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : 2;
            if (bytes.size() - lead < length)
                bytes.truncate(lead);
        }
    }
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    if (truncated) {
        qsizetype end = text.size();
        while (end > 0 && !text.at(end - 1).isSpace())
            --end;
        text.truncate(end);
    }
    return text;
}

std::optional<QUrl> resolvePotentialTextClipping(const QUrl& url)
{
    const QString path = localPath(url);
    if (path.isEmpty() || pathExtension(path) != QLatin1StringView("textclipping"))
        return std::nullopt;
    // A FIFO or device with a clipping's name is not read at all: it could wait for a writer for
    // good, or never end.
    const RegularFile::Contents contents = RegularFile::read(path, clippingReadLimit);
    if (contents.status != RegularFile::Status::read)
        return std::nullopt;
    const QByteArray& bytes = contents.bytes;
    const bool truncated = contents.truncated;

    if (const std::optional<PropertyList> list = PropertyList::parse(bytes)) {
        if (std::optional<QUrl> found = list->firstMatch(extractFirstFileURLFromText))
            return found;
    }
    if (const std::optional<QString> text = decodeClippingText(bytes, truncated))
        return extractFirstFileURLFromText(*text);
    return std::nullopt;
}

// One entry of a folder scan, as the scan met it.
struct FolderEntry
{
    QString path;
    bool isDirectory = false;
    bool isSymLink = false;
    bool isFile = false;
};

// Every entry below `root`, hidden ones aside, in the order of the scan. Symbolic links to folders
// are not descended into: a link back up the tree would otherwise make the scan endless, and a link
// elsewhere would pull in photos the user never dropped.
QList<FolderEntry> folderEntries(const QString& root)
{
    QList<FolderEntry> entries;
    QDirIterator iterator(
        root, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (iterator.hasNext()) {
        const QString path = iterator.next();
        const QFileInfo& info = iterator.fileInfo();
        entries.append({path, info.isDir(), info.isSymLink(), info.isFile()});
    }
    return entries;
}

// Which of `paths` are images it can read. Each check reads a file's header; they run several at
// once, so that a large folder does not hold up the start of its batch one header after another.
QHash<QString, bool> usableImages(const QStringList& paths)
{
    std::vector<char> usable(std::size_t(paths.size()), 0);
    std::atomic<qsizetype> next {0};
    const auto check = [&] {
        for (qsizetype index = next++; index < paths.size(); index = next++)
            usable[std::size_t(index)] = isUsableImage(paths.at(index));
    };
    const qsizetype threadCount = std::min<qsizetype>(paths.size(), std::max(1, QThread::idealThreadCount()));
    std::vector<std::thread> helpers;
    for (qsizetype i = 1; i < threadCount; ++i) {
        try {
            helpers.emplace_back(check);
        } catch (const std::system_error&) {
            break; // out of threads: those started and this one share the rest
        }
    }
    check();
    for (std::thread& helper : helpers)
        helper.join();
    QHash<QString, bool> byPath;
    for (qsizetype index = 0; index < paths.size(); ++index)
        byPath.insert(paths.at(index), usable[std::size_t(index)] != 0);
    return byPath;
}

void appendDirectoryImages(const QString& root, const QList<FolderEntry>& entries,
    const QHash<QString, bool>& usable, QList<QUrl>& result, QSet<QString>& seenPaths,
    QList<QUrl>* unreadable, QList<QUrl>* notImages)
{
    appendUnreadableImages(root, unreadable);
    for (const FolderEntry& entry : entries) {
        if (!usable.value(entry.path)) {
            if (entry.isDirectory && !entry.isSymLink)
                appendUnreadableImages(entry.path, unreadable);
            // Other files of a folder are no one's business; one that calls itself an image is.
            else if (notImages && entry.isFile && hasSupportedExtension(entry.path))
                notImages->append(QUrl::fromLocalFile(entry.path));
            continue;
        }
        if (!seenPaths.contains(entry.path)) {
            seenPaths.insert(entry.path);
            result.append(QUrl::fromLocalFile(entry.path));
        }
    }
}

QUrl targetOf(const QUrl& url)
{
    return resolvePotentialTextClipping(url).value_or(url);
}

bool isPotentialInput(const QUrl& url)
{
    const QString target = localPath(targetOf(url));
    if (isFolder(target))
        return true;
    if (pathExtension(target) == QLatin1StringView("textclipping"))
        return true;
    // Kept so the full resolution can name it.
    if (isUnreadableImageName(target))
        return true;
    return isRegularFile(target) && hasSupportedExtension(target);
}

} // namespace

const QSet<QString>& ImageInputResolver::supportedExtensions()
{
    static const QSet<QString> extensions {
        QStringLiteral("png"),
        QStringLiteral("jpg"),
        QStringLiteral("jpeg"),
        QStringLiteral("tif"),
        QStringLiteral("tiff"),
        QStringLiteral("bmp"),
        QStringLiteral("gif"),
        QStringLiteral("heic"),
        QStringLiteral("heif"),
        QStringLiteral("hif"),
    };
    return extensions;
}

QList<QUrl> ImageInputResolver::sanitizeInputURLs(const QList<QUrl>& urls) const
{
    QList<QUrl> kept;
    for (const QUrl& url : urls) {
        if (isPotentialInput(url))
            kept.append(url);
    }
    return kept;
}

QList<QUrl> ImageInputResolver::resolveImageFiles(
    const QList<QUrl>& urls, QList<QUrl>* unreadable, QList<QUrl>* notImages) const
{
    // Every input and every entry of its folders first, then all their headers at once, then the
    // list in the order the inputs and the scans gave.
    struct Input
    {
        QUrl target;
        QString path;
        std::optional<QString> folder; // without trailing slashes
        QList<FolderEntry> entries;
    };
    QList<Input> inputs;
    QStringList probed;
    for (const QUrl& url : urls) {
        Input input;
        input.target = targetOf(url);
        input.path = localPath(input.target);
        if (isFolder(input.path)) {
            QString root = input.path;
            while (root.size() > 1 && root.endsWith(QLatin1Char('/')))
                root.chop(1);
            input.entries = folderEntries(root);
            for (const FolderEntry& entry : std::as_const(input.entries))
                probed.append(entry.path);
            input.folder = root;
        } else {
            probed.append(input.path);
        }
        inputs.append(std::move(input));
    }
    probed.removeDuplicates();
    const QHash<QString, bool> usable = usableImages(probed);

    QList<QUrl> result;
    QSet<QString> seenPaths;
    for (const Input& input : std::as_const(inputs)) {
        if (input.folder) {
            appendDirectoryImages(
                *input.folder, input.entries, usable, result, seenPaths, unreadable, notImages);
            continue;
        }
        const QString& path = input.path;
        const QUrl& target = input.target;
        if (!usable.value(path)) {
            if (unreadable && isUnreadableImageName(path) && !unreadable->contains(target))
                unreadable->append(target);
            else if (notImages && isRegularFile(path) && !notImages->contains(target))
                notImages->append(target);
            continue;
        }
        if (seenPaths.contains(path))
            continue;
        seenPaths.insert(path);
        result.append(target);
    }
    return result;
}

bool ImageInputResolver::containsPotentialInput(const QList<QUrl>& urls) const
{
    for (const QUrl& url : urls) {
        // An empty file is taken by the drop, to be named as no image, but is no reason to offer it.
        if (isPotentialInput(url) && !isEmptyFile(localPath(targetOf(url))))
            return true;
    }
    return false;
}

bool ImageInputResolver::mayBeInput(const QUrl& url)
{
    const QString path = localPath(url);
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    // Unknown until dropped (not there yet, not readable): given the benefit of the doubt.
    if (!info.isFile())
        return true;
    if (info.size() == 0)
        return false;
    return hasSupportedExtension(path) || pathExtension(path) == QLatin1StringView("textclipping");
}
