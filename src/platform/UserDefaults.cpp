#include "UserDefaults.h"

#include "BackgroundTask.h"
#include "RegularFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <cmath>
#include <memory>

Q_LOGGING_CATEGORY(defaultsLog, "tessaline.defaults")

namespace {
std::atomic<UserDefaults*> installedDefaults {nullptr};
const QString bytesTag = QStringLiteral("$bytes");
// Long enough to fold a slider drag into one write, short enough that a crash loses little.
constexpr int writeDelayMs = 400;
// What the store writes is a few kilobytes even with every preset slot in use; a file past this is
// not one it wrote, and reading on could fill the memory.
constexpr qint64 readLimit = 8 * 1024 * 1024;
} // namespace

UserDefaults::UserDefaults(const QString& folder, QObject* parent)
    : QObject(parent)
    , m_folder(folder)
    , m_path(QDir(folder).filePath(QStringLiteral("Tessaline.json")))
{
    m_writeTimer.setSingleShot(true);
    m_writeTimer.setInterval(writeDelayMs);
    // The delayed write syncs the file to disk, which can take hundreds of milliseconds while a
    // batch is writing its photos: it must not hold up the interface, so it runs on a writer
    // thread of its own. One thread, so writes reach the disk in the order they were made.
    m_writer.setMaxThreadCount(1);
    m_writer.setExpiryTimeout(-1);
    connect(&m_writeTimer, &QTimer::timeout, this,
        [this] { runInBackground(m_writer, TaskPriority::utility, [this] { flush(); }); });
    if (auto* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [this] { flushAndWait(); });
    load();
}

UserDefaults::~UserDefaults()
{
    flushAndWait();
}

void UserDefaults::flushAndWait()
{
    m_writeTimer.stop();
    m_writer.waitForDone();
    flush();
}

UserDefaults& UserDefaults::standard()
{
    if (UserDefaults* defaults = installedDefaults.load())
        return *defaults;
    static const std::unique_ptr<UserDefaults> real = [] {
        auto defaults = std::make_unique<UserDefaults>(defaultFolder());
        // Lookups may come first from a worker thread; the write timer belongs on the main thread.
        if (auto* app = QCoreApplication::instance(); app && defaults->thread() != app->thread())
            defaults->moveToThread(app->thread());
        return defaults;
    }();
    return *real;
}

void UserDefaults::setStandard(UserDefaults* defaults)
{
    installedDefaults.store(defaults);
}

QString UserDefaults::defaultFolder()
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(config).filePath(QStringLiteral("Tessaline"));
}

void UserDefaults::load()
{
    const RegularFile::Contents contents = RegularFile::read(m_path, readLimit);
    switch (contents.status) {
    case RegularFile::Status::missing:
        return;
    case RegularFile::Status::notRegular:
        // A FIFO would hang the start and a device might never end. Whoever put it there meant
        // something by it: it is neither moved nor replaced, and changes live in memory only.
        m_keepFile = true;
        qCWarning(defaultsLog).noquote()
            << QStringLiteral("[Load] %1 is not a regular file; starting from the defaults, leaving it as it "
                              "is and saving no changes")
                   .arg(m_path);
        return;
    case RegularFile::Status::failed:
        qCWarning(defaultsLog) << "[Load] cannot read" << m_path << contents.error;
        return;
    case RegularFile::Status::read:
        break;
    }
    QString problem;
    if (contents.truncated) {
        problem = QStringLiteral("is larger than %1 MiB").arg(readLimit / (1024 * 1024));
    } else {
        QJsonParseError error {};
        const QJsonDocument document = QJsonDocument::fromJson(contents.bytes, &error);
        if (error.error != QJsonParseError::NoError) {
            problem = QStringLiteral("is not valid JSON (%1 at offset %2)")
                          .arg(error.errorString())
                          .arg(error.offset);
        } else if (!document.isObject()) {
            // The text parsed, so there is no parse error to quote.
            problem = document.isArray() ? QStringLiteral("holds a JSON array, not an object")
                                         : QStringLiteral("holds no JSON object");
        } else {
            m_values = document.object();
            return;
        }
    }
    // Keep the user's file rather than overwrite it with defaults: it may be fixable by hand.
    const QString aside = m_path + QStringLiteral(".unreadable-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QFile file(m_path);
    if (file.rename(aside)) {
        qCWarning(defaultsLog).noquote()
            << QStringLiteral("[Load] %1 %2; starting from the defaults and keeping it as %3")
                   .arg(m_path, problem, aside);
        return;
    }
    // Written over, it would be lost: it stays, and the changes stay in memory.
    m_keepFile = true;
    qCWarning(defaultsLog).noquote() << QStringLiteral(
        "[Load] %1 %2; starting from the defaults and saving no changes, since it cannot "
        "be kept as %3: %4")
                                            .arg(m_path, problem, aside, file.errorString());
}

bool UserDefaults::contains(const QString& key) const
{
    QMutexLocker lock(&m_mutex);
    return m_values.contains(key);
}

QJsonValue UserDefaults::object(const QString& key) const
{
    QMutexLocker lock(&m_mutex);
    return m_values.value(key);
}

std::optional<bool> UserDefaults::boolValue(const QString& key) const
{
    const QJsonValue value = object(key);
    if (value.isBool())
        return value.toBool();
    return std::nullopt;
}

std::optional<qint64> UserDefaults::integerValue(const QString& key) const
{
    const QJsonValue value = object(key);
    if (!value.isDouble())
        return std::nullopt;
    const double real = value.toDouble();
    if (!std::isfinite(real) || std::trunc(real) != real)
        return std::nullopt;
    // toInteger keeps integers beyond 2^53 exact where the file holds them as integers.
    constexpr qint64 sentinel = std::numeric_limits<qint64>::min();
    const qint64 integer = value.toInteger(sentinel);
    if (integer == sentinel)
        return std::nullopt;
    return integer;
}

std::optional<double> UserDefaults::realValue(const QString& key) const
{
    const QJsonValue value = object(key);
    if (value.isDouble())
        return value.toDouble();
    return std::nullopt;
}

std::optional<QString> UserDefaults::textValue(const QString& key) const
{
    const QJsonValue value = object(key);
    if (value.isString())
        return value.toString();
    return std::nullopt;
}

std::optional<QByteArray> UserDefaults::bytesValue(const QString& key) const
{
    const QJsonValue value = object(key);
    if (!value.isObject())
        return std::nullopt;
    const QJsonValue encoded = value.toObject().value(bytesTag);
    if (!encoded.isString())
        return std::nullopt;
    auto decoded = QByteArray::fromBase64Encoding(encoded.toString().toLatin1());
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

void UserDefaults::setBool(const QString& key, bool value)
{
    store(key, value);
}

void UserDefaults::setInteger(const QString& key, qint64 value)
{
    store(key, value);
}

void UserDefaults::setReal(const QString& key, double value)
{
    store(key, value);
}

void UserDefaults::setText(const QString& key, const QString& value)
{
    store(key, value);
}

void UserDefaults::setBytes(const QString& key, const QByteArray& value)
{
    store(key, QJsonObject {{bytesTag, QString::fromLatin1(value.toBase64())}});
}

void UserDefaults::setObject(const QString& key, const QJsonValue& value)
{
    store(key, value);
}

void UserDefaults::remove(const QString& key)
{
    {
        QMutexLocker lock(&m_mutex);
        if (!m_values.contains(key))
            return;
        m_values.remove(key);
        m_dirty = true;
    }
    scheduleWrite();
}

void UserDefaults::store(const QString& key, const QJsonValue& value)
{
    {
        QMutexLocker lock(&m_mutex);
        m_values.insert(key, value);
        m_dirty = true;
    }
    scheduleWrite();
}

void UserDefaults::scheduleWrite()
{
    if (QThread::currentThread() == thread()) {
        if (!m_writeTimer.isActive())
            m_writeTimer.start();
        return;
    }
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!m_writeTimer.isActive())
                m_writeTimer.start();
        },
        Qt::QueuedConnection);
}

bool UserDefaults::flush()
{
    QMutexLocker writing(&m_writeMutex);
    QByteArray text;
    {
        QMutexLocker lock(&m_mutex);
        if (!m_dirty)
            return true;
        if (m_keepFile)
            return false; // said once, at the start
        text = QJsonDocument(m_values).toJson(QJsonDocument::Indented);
        m_dirty = false;
    }
    QSaveFile file(m_path);
    const bool written = QDir().mkpath(m_folder) && file.open(QIODevice::WriteOnly)
        && file.write(text) == text.size() && file.commit();
    if (!written) {
        qCWarning(defaultsLog) << "[Write] cannot write" << m_path << file.errorString();
        QMutexLocker lock(&m_mutex);
        m_dirty = true;
    }
    return written;
}
