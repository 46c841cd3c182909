// The text-clipping reader of the input resolver: any bytes as a dropped ".textclipping" file, in a
// home folder that holds one real photo.
//
// Promises: a clipping resolves to at most one input, and only ever to an image file that exists
// with a supported extension; the drop-time filter keeps the clipping itself; reading it changes
// nothing on disk (the clipping and the photo keep their bytes, no file appears or goes).

#include "FuzzSupport.h"
#include "ImageInputResolver.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace {

QString homeFolder()
{
    return fuzz::scratchFolder() + QStringLiteral("/home");
}

// Every file under home with a digest of its bytes, so any change shows.
QStringList snapshot()
{
    QStringList entries;
    QDirIterator files(homeFolder(), QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        QByteArray digest;
        if (files.fileInfo().isFile() && file.open(QIODevice::ReadOnly))
            digest = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex();
        entries.append(path + QLatin1Char(' ') + QString::fromLatin1(digest));
    }
    entries.sort();
    return entries;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::startApplication();
    QImage photo(3, 2, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    if (!photo.save(homeFolder() + QStringLiteral("/photo.png")))
        fuzz::fail("photo.save", __FILE__, __LINE__);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString clippingPath = homeFolder() + QStringLiteral("/dropped.textclipping");
    {
        QFile clipping(clippingPath);
        if (!clipping.open(QIODevice::WriteOnly | QIODevice::Truncate))
            fuzz::fail("clipping.open", __FILE__, __LINE__);
        clipping.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const QStringList before = snapshot();
    const QList<QUrl> clipping {QUrl::fromLocalFile(clippingPath)};

    const ImageInputResolver resolver;
    FUZZ_CHECK(resolver.sanitizeInputURLs(clipping) == clipping);
    // An empty file is no reason to offer the drop, whatever its name.
    FUZZ_CHECK(resolver.containsPotentialInput(clipping) == (size > 0));
    QList<QUrl> unreadable;
    const QList<QUrl> resolved = resolver.resolveImageFiles(clipping, &unreadable);
    FUZZ_CHECK(resolved.size() <= 1);
    FUZZ_CHECK(unreadable.size() <= 1);
    for (const QUrl& url : resolved) {
        FUZZ_CHECK(url.isLocalFile(), url.toString());
        const QFileInfo image(url.toLocalFile());
        FUZZ_CHECK(image.isFile(), url.toString() + QStringLiteral(" -> ") + image.filePath());
        FUZZ_CHECK(
            ImageInputResolver::supportedExtensions().contains(image.suffix().toLower()), image.filePath());
    }
    FUZZ_CHECK(snapshot() == before);
    return 0;
}
