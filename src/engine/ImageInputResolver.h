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
    // are left out and, when `unreadable` is given, listed there under that path.
    QList<QUrl> resolveImageFiles(const QList<QUrl>& urls, QList<QUrl>* unreadable = nullptr) const;
    // The drag-enter test: would sanitizeInputURLs keep anything?
    bool containsPotentialInput(const QList<QUrl>& urls) const;
};
