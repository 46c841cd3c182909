#include "RegularFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// A name the system can be given whole: it reads a name only up to a NUL, and would reach another
// file than the one named.
bool isNameable(const QString& path)
{
    return !path.isEmpty() && !path.contains(QChar(0));
}

} // namespace

RegularFile::Contents RegularFile::read(const QString& path, qint64 limit)
{
    Contents contents;
    if (!isNameable(path)) {
        contents.status = Status::missing;
        return contents;
    }
    const QByteArray name = QFile::encodeName(path);
    // A look before the open: opening a FIFO for reading waits for a writer, and opening some
    // devices has effects of its own.
    struct stat info = {};
    if (::stat(name.constData(), &info) != 0) {
        contents.status = errno == ENOENT || errno == ENOTDIR ? Status::missing : Status::failed;
        contents.error = systemError(errno);
        return contents;
    }
    if (!S_ISREG(info.st_mode)) {
        contents.status = Status::notRegular;
        return contents;
    }
    // The path may have been replaced since the look: the open does not wait for a writer, and
    // what was opened is asked again.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        contents.status = errno == ENOENT ? Status::missing : Status::failed;
        contents.error = systemError(errno);
        return contents;
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int code = errno;
        ::close(fd);
        contents.status = S_ISREG(info.st_mode) ? Status::failed : Status::notRegular;
        if (contents.status == Status::failed)
            contents.error = systemError(code);
        return contents;
    }
    // One byte past the limit tells a file of exactly `limit` bytes from a longer one. The size
    // from fstat is only a hint: the file may grow or shrink while it is read.
    const qint64 wanted = qMax<qint64>(0, limit) + 1;
    QByteArray bytes(qMin<qint64>(wanted, qMax<qint64>(info.st_size + 1, 4096)), Qt::Uninitialized);
    qint64 filled = 0;
    while (filled < wanted) {
        if (filled == bytes.size())
            bytes.resize(qMin<qint64>(wanted, bytes.size() * 2));
        const ssize_t count = ::read(fd, bytes.data() + filled, size_t(bytes.size() - filled));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            const int code = errno;
            ::close(fd);
            contents.error = systemError(code);
            return contents;
        }
        if (count == 0)
            break;
        filled += count;
    }
    ::close(fd);
    contents.truncated = filled > limit;
    bytes.truncate(qMin(filled, qMax<qint64>(0, limit)));
    contents.bytes = std::move(bytes);
    contents.status = Status::read;
    return contents;
}

bool RegularFile::isRegular(const QString& path)
{
    struct stat info = {};
    return isNameable(path) && ::stat(QFile::encodeName(path).constData(), &info) == 0
        && S_ISREG(info.st_mode);
}
