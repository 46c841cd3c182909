#pragma once
// Turns what the user hands the application (dropped or chosen files and folders, text clippings
// that name a file) into the list of image files a batch or the preview works on. Stateless; any thread.

#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>

class ImageInputResolver
{
public:
    // The lower-case file-name extensions of the images Tessaline reads.
    static const QSet<QString>& supportedExtensions();
    // The cheap drop-time filter: keeps folders, clippings and files with a supported extension,
    // opening no image. The URLs kept are the inputs themselves. Duplicates stay.
    QList<QUrl> sanitizeInputURLs(const QList<QUrl>& urls) const;
    // The full resolution: folders scanned recursively (hidden entries skipped), clippings replaced
    // by the image they name, every file checked to be an image, each path taken once, order kept.
    // Image files whose names are not valid UTF-8 cannot be opened through their decoded path; they
    // are left out and, when `unreadable` is given, listed there under that path. Files that are not
    // images it can read (empty, broken, of another kind) are left out too and, when `notImages` is
    // given, listed there: each file given itself, and those in folders that have an image's
    // extension.
    QList<QUrl> resolveImageFiles(
        const QList<QUrl>& urls, QList<QUrl>* unreadable = nullptr, QList<QUrl>* notImages = nullptr) const;
    // The drag-enter test: would sanitizeInputURLs keep anything that is not an empty file?
    bool containsPotentialInput(const QList<QUrl>& urls) const;
    // What a drag can be judged by before it is dropped, when its files may not be readable yet: false
    // only for a file known to be no image (empty, or of a kind the resolver never takes).
    static bool mayBeInput(const QUrl& url);
};
