#include "SingleInstance.h"

#include "SingleInstanceAdaptor.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QSet>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>

namespace {

Q_LOGGING_CATEGORY(instanceLog, "tessaline.instance")

// The first instance answers a hand-off as soon as the files are queued; anything slower than this
// is an instance that hangs, and the files must not vanish with it.
constexpr std::chrono::milliseconds replyTimeout {25000};
// A later launch that finds the lock taken waits this long for the first instance to listen.
constexpr int connectTimeoutMs = 10000;
// Owners that vanish between our look and our call are retried; a loop of them is not.
constexpr int claimAttempts = 4;
// A request line larger than this is not a list of paths.
constexpr qint64 maximumRequestBytes = 16 * 1024 * 1024;

QDBusConnection defaultBus()
{
    return QDBusConnection::sessionBus();
}

QString defaultRuntimeDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

QStringList uriStrings(const QList<QUrl>& files)
{
    QStringList uris;
    for (const QUrl& file : files)
        uris.append(QString::fromUtf8(file.toEncoded()));
    return uris;
}

// The deadline is on the monotonic clock, which on Linux all processes share and which is the one
// the caller's own wait is timed on: unlike the wall clock, it does not step back when the time is
// set, which would let a request through that its caller has already reported as failed.
qint64 monotonicMilliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool isOwnerGone(const QDBusError& error)
{
    return error.type() == QDBusError::ServiceUnknown
        || error.name() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner");
}

// The socket lives in a folder only the user can enter; the peer's credentials say the same again
// for a folder that turns out to be shared after all.
bool peerIsThisUser(const QLocalSocket* socket)
{
    struct ucred credentials
    {
    };
    socklen_t length = sizeof(credentials);
    if (::getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == ::getuid();
}

} // namespace

SingleInstance::SingleInstance(QObject* parent)
    : SingleInstance(defaultBus(), defaultRuntimeDirectory(), parent)
{
}

SingleInstance::SingleInstance(const QDBusConnection& bus, const QString& runtimeDirectory, QObject* parent)
    : QObject(parent)
    , m_bus(bus)
    , m_runtimeDirectory(runtimeDirectory)
    , m_replyTimeout(replyTimeout)
{
    new SingleInstanceAdaptor(this);
}

SingleInstance::~SingleInstance()
{
    if (m_ownsName)
        m_bus.unregisterService(QLatin1String(applicationId));
    if (m_objectRegistered)
        m_bus.unregisterObject(QLatin1String(objectPath));
}

QString SingleInstance::lockFilePath(const QString& runtimeDirectory)
{
    return runtimeDirectory + QLatin1Char('/') + QLatin1String(applicationId) + QStringLiteral(".lock");
}

QString SingleInstance::socketPath(const QString& runtimeDirectory)
{
    return runtimeDirectory + QLatin1Char('/') + QLatin1String(applicationId) + QStringLiteral(".socket");
}

QList<QUrl> SingleInstance::fileURLs(const QStringList& uris)
{
    QList<QUrl> files;
    for (const QString& uri : uris) {
        const QUrl url(uri, QUrl::StrictMode);
        if (url.isValid() && url.isLocalFile() && !url.toLocalFile().isEmpty())
            files.append(QUrl::fromLocalFile(url.toLocalFile()));
    }
    return files;
}

QVariantMap SingleInstance::platformData() const
{
    // The last fifth of the wait is for the answer to travel back: a request taken just before
    // the deadline is answered well before the caller gives up.
    const qint64 deadline = monotonicMilliseconds() + m_replyTimeout.count() * 4 / 5;
    return {{QStringLiteral("sourcePID"), QVariant::fromValue(qint32(QCoreApplication::applicationPid()))},
        {QLatin1String(deadlineKey), QVariant::fromValue(deadline)}};
}

bool SingleInstance::callerHasGivenUp(const QVariantMap& platformData)
{
    const QVariant deadline = platformData.value(QLatin1String(deadlineKey));
    switch (deadline.metaType().id()) {
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Double: // through the socket's JSON
        return double(monotonicMilliseconds()) >= deadline.toDouble();
    default:
        return false;
    }
}

void SingleInstance::logLateRequest()
{
    qCWarning(instanceLog) << "[Instance] a hand-off came after its deadline: its caller has reported it as "
                              "failed, so it is not taken";
}

SingleInstance::Outcome SingleInstance::claim(const QList<QUrl>& launchFiles)
{
    // Each path once, in the order of its first mention.
    QList<QUrl> files;
    QSet<QString> seen;
    for (const QUrl& file : launchFiles) {
        if (!seen.contains(file.toLocalFile())) {
            seen.insert(file.toLocalFile());
            files.append(file);
        }
    }
    QString error;
    for (int attempt = 0; attempt < claimAttempts; ++attempt) {
        Attempt result = m_bus.isConnected() ? claimOnBus(files, error) : Attempt::unavailable;
        if (result == Attempt::unavailable)
            result = claimLocally(files, error);
        switch (result) {
        case Attempt::primary:
            return {Role::primary, {}};
        case Attempt::handedOff:
            return {Role::handedOff, {}};
        case Attempt::failed:
            return {Role::failed, error};
        case Attempt::ownerGone:
            continue; // the other instance ended between our look and our call: try to be first again
        case Attempt::unavailable:
            // Neither the bus nor the runtime folder can tell instances apart: run on our own rather
            // than refuse to start.
            qCWarning(instanceLog)
                << "[Instance] no session bus and no runtime folder; running without the hand-off";
            return {Role::primary, {}};
        }
    }
    return {Role::failed, error.isEmpty() ? QStringLiteral("the running instance kept ending") : error};
}

SingleInstance::Attempt SingleInstance::claimOnBus(const QList<QUrl>& files, QString& error)
{
    QDBusConnectionInterface* bus = m_bus.interface();
    if (!bus)
        return Attempt::unavailable;
    // The object is there before the name: a launch that sees us own the name can call us at once.
    if (!m_objectRegistered)
        m_objectRegistered
            = m_bus.registerObject(QLatin1String(objectPath), this, QDBusConnection::ExportAdaptors);
    if (!m_objectRegistered)
        return Attempt::unavailable;
    // The bus grants the name to exactly one connection; asking without queueing means the others
    // learn at once that they came second.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply
        = bus->registerService(QLatin1String(applicationId), QDBusConnectionInterface::DontQueueService,
            QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid()) {
        qCWarning(instanceLog) << "[Instance] the session bus refused the name:" << reply.error().message();
        m_bus.unregisterObject(QLatin1String(objectPath));
        m_objectRegistered = false;
        return Attempt::unavailable;
    }
    if (reply.value() == QDBusConnectionInterface::ServiceRegistered) {
        m_ownsName = true;
        return Attempt::primary;
    }
    m_bus.unregisterObject(QLatin1String(objectPath));
    m_objectRegistered = false;
    return callOnBus(files, error);
}

SingleInstance::Attempt SingleInstance::callOnBus(const QList<QUrl>& files, QString& error)
{
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(applicationId),
        QLatin1String(objectPath), QLatin1String(interfaceName),
        files.isEmpty() ? QStringLiteral("Activate") : QStringLiteral("Open"));
    if (files.isEmpty())
        call << platformData();
    else
        call << uriStrings(files) << platformData();
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, int(m_replyTimeout.count()));
    if (reply.type() != QDBusMessage::ErrorMessage)
        return Attempt::handedOff;
    const QDBusError dbusError(reply);
    if (isOwnerGone(dbusError))
        return Attempt::ownerGone;
    if (dbusError.type() == QDBusError::NoReply || dbusError.type() == QDBusError::Timeout)
        error = QStringLiteral("it did not answer within %1 s; it will not take these files "
                               "when it responds again, so they can be handed over once more")
                    .arg(double(m_replyTimeout.count()) / 1000.0);
    else
        error = dbusError.name() + QStringLiteral(": ") + dbusError.message();
    return Attempt::failed;
}

SingleInstance::Attempt SingleInstance::claimLocally(const QList<QUrl>& files, QString& error)
{
    if (m_runtimeDirectory.isEmpty() || !QDir(m_runtimeDirectory).exists())
        return Attempt::unavailable;
    if (!m_lock) {
        m_lock = std::make_unique<QLockFile>(lockFilePath(m_runtimeDirectory));
        // The lock is held for the whole run: it must never go stale by age, only when the process
        // that holds it is gone.
        m_lock->setStaleLockTime(0);
    }
    if (m_lock->tryLock(0))
        return listenLocally() ? Attempt::primary : Attempt::unavailable;
    if (m_lock->error() != QLockFile::LockFailedError)
        return Attempt::unavailable;
    return callLocally(files, error);
}

bool SingleInstance::listenLocally()
{
    const QString path = socketPath(m_runtimeDirectory);
    // A socket file left by a crashed instance: ours to remove, since we hold the lock.
    QLocalServer::removeServer(path);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(path)) {
        qCWarning(instanceLog) << "[Instance] cannot listen on" << path << ':' << m_server->errorString();
        delete m_server;
        m_server = nullptr;
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection())
            serveLocalConnection(socket);
    });
    return true;
}

SingleInstance::Attempt SingleInstance::callLocally(const QList<QUrl>& files, QString& error)
{
    const QString path = socketPath(m_runtimeDirectory);
    QLocalSocket socket;
    // The first instance takes the lock before it listens: give it the moment in between.
    const QDeadlineTimer connectDeadline(connectTimeoutMs);
    for (;;) {
        socket.connectToServer(path);
        if (socket.waitForConnected(1000))
            break;
        if (m_lock->tryLock(0))
            return listenLocally() ? Attempt::primary : Attempt::unavailable;
        if (connectDeadline.hasExpired()) {
            error = QStringLiteral("cannot reach the running instance at %1: %2")
                        .arg(path, socket.errorString());
            return Attempt::failed;
        }
        QThread::msleep(50);
    }

    QJsonObject request {
        {QStringLiteral("method"), files.isEmpty() ? QStringLiteral("Activate") : QStringLiteral("Open")},
        {QStringLiteral("platform-data"), QJsonObject::fromVariantMap(platformData())}};
    if (!files.isEmpty())
        request.insert(QStringLiteral("uris"), QJsonArray::fromStringList(uriStrings(files)));
    socket.write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
    const QDeadlineTimer replyDeadline(m_replyTimeout);
    while (!socket.canReadLine()) {
        if (socket.state() != QLocalSocket::ConnectedState && socket.bytesAvailable() == 0)
            break;
        socket.waitForReadyRead(int(qMax<qint64>(1, replyDeadline.remainingTime())));
        if (replyDeadline.hasExpired())
            break;
    }
    if (!socket.canReadLine()) {
        error = QStringLiteral("it did not answer (%1); it will not take these files when "
                               "it responds again, so they can be handed over once more")
                    .arg(socket.errorString());
        return Attempt::failed;
    }
    const QJsonObject reply = QJsonDocument::fromJson(socket.readLine()).object();
    if (reply.value(QStringLiteral("ok")).toBool())
        return Attempt::handedOff;
    error = reply.value(QStringLiteral("error"))
                .toString(QStringLiteral("the running instance refused the request"));
    return Attempt::failed;
}

void SingleInstance::serveLocalConnection(QLocalSocket* socket)
{
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (!peerIsThisUser(socket)) {
        socket->abort();
        return;
    }
    // A peer that connects and says nothing is not kept forever.
    QTimer::singleShot(replyTimeout, socket, [socket] { socket->abort(); });
    const auto serve = [this, socket] {
        if (!socket->canReadLine()) {
            if (socket->bytesAvailable() > maximumRequestBytes)
                socket->abort();
            return;
        }
        QJsonParseError parseError;
        const QJsonObject request = QJsonDocument::fromJson(socket->readLine(), &parseError).object();
        const QString method = request.value(QStringLiteral("method")).toString();
        QJsonObject reply;
        if (parseError.error != QJsonParseError::NoError
            || (method != QLatin1String("Open") && method != QLatin1String("Activate"))) {
            reply.insert(QStringLiteral("error"), QStringLiteral("unknown request"));
        } else if (const QVariantMap data
                   = request.value(QStringLiteral("platform-data")).toObject().toVariantMap();
                   callerHasGivenUp(data)) {
            SingleInstance::logLateRequest();
            reply.insert(QStringLiteral("error"), QStringLiteral("the request came after its deadline"));
        } else {
            QStringList uris;
            for (const QJsonValue& uri : request.value(QStringLiteral("uris")).toArray())
                uris.append(uri.toString());
            const QList<QUrl> files = fileURLs(uris);
            if (method == QLatin1String("Activate") || !files.isEmpty() || uris.isEmpty())
                receive(files, SingleInstanceAdaptor::sourcePID(data));
            reply.insert(QStringLiteral("ok"), true);
        }
        socket->write(QJsonDocument(reply).toJson(QJsonDocument::Compact) + '\n');
        socket->disconnectFromServer();
    };
    connect(socket, &QLocalSocket::readyRead, this, serve);
    if (socket->bytesAvailable() > 0)
        serve();
}

void SingleInstance::receive(const QList<QUrl>& files, std::optional<qint64> sourcePID)
{
    if (sourcePID && *sourcePID == QCoreApplication::applicationPid())
        return;
    const Request request {files};
    if (!m_handler) {
        m_waitingRequests.append(request);
        return;
    }
    m_handler(request);
}

void SingleInstance::setRequestHandler(RequestHandler handler)
{
    m_handler = std::move(handler);
    if (!m_handler)
        return;
    const QList<Request> waiting = std::exchange(m_waitingRequests, {});
    for (const Request& request : waiting)
        m_handler(request);
}
