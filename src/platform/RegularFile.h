#pragma once
// Reading a file that comes from outside the application (a dropped clipping, the settings file):
// only a regular file is opened for reading, and only up to a limit, so a FIFO that nobody writes
// cannot hang the reader, and a device or a link to /dev/zero cannot fill the memory. Any thread.

#include <QByteArray>
#include <QString>

class RegularFile
{
public:
    enum class Status {
        read, // `bytes` holds the file, or its first `limit` bytes when `truncated`
        missing, // nothing at the path
        notRegular, // a folder, FIFO, socket or device, or a link to one: left unopened
        failed, // it could not be opened or read; `error` says why
    };
    struct Contents
    {
        Status status = Status::failed;
        QByteArray bytes;
        // The file held more than `limit` bytes; only the first `limit` were read.
        bool truncated = false;
        QString error;
    };

    // Follows symbolic links: a link to a regular file is read as that file.
    static Contents read(const QString& path, qint64 limit);
    // Whether the path names a regular file (following links), asking nothing else of it.
    static bool isRegular(const QString& path);
};
