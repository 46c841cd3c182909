#pragma once
// One running Tessaline per user session. The first instance owns the application id on the
// session bus and serves org.freedesktop.Application there; a later launch hands its files to it
// and ends. Without a session bus, a lock file and a local socket in the runtime folder do the same.
// Main thread.

#include <QDBusConnection>
#include <QList>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QLocalServer;
class QLocalSocket;

class SingleInstance : public QObject
{
    Q_OBJECT

public:
    static constexpr char applicationId[] = "org.tessaline.Tessaline";
    static constexpr char objectPath[] = "/org/tessaline/Tessaline";
    static constexpr char interfaceName[] = "org.freedesktop.Application";

    // What the first instance is asked for: files to process, or to come to the front (no files).
    struct Request
    {
        QList<QUrl> files; // local files only
    };
    using RequestHandler = std::function<void(const Request&)>;

    enum class Role {
        primary, // this process is the one instance; it serves later launches
        handedOff, // another instance took the files; this process ends
        failed, // another instance runs but did not answer; `error` says why
    };
    struct Outcome
    {
        Role role = Role::primary;
        QString error;
    };

    // The session bus, and the runtime folder for the fallback.
    explicit SingleInstance(QObject* parent = nullptr);
    // For tests: this bus connection (a disconnected one means no bus) and this runtime folder.
    SingleInstance(const QDBusConnection& bus, const QString& runtimeDirectory, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Becomes the one instance, or hands `files` (each path once, in order) to the instance that
    // already is (Open, or Activate when there are none) and waits for its answer. Whoever gets the name (or
    // the lock) first is the one instance: two launches at the same moment never both end, and never both
    // stay.
    Outcome claim(const QList<QUrl>& files);

    // The bus this instance serves on (a disconnected one without a bus).
    QDBusConnection bus() const { return m_bus; }

    // Requests that arrive before a handler is set wait for it, in order.
    void setRequestHandler(RequestHandler handler);

    // How long a hand-off waits for the first instance's answer; tests shorten it.
    void setReplyTimeout(std::chrono::milliseconds timeout) { m_replyTimeout = timeout; }

    // A later launch gives the first instance until a deadline in the platform data to take its
    // request, somewhat short of its own wait for the answer. A request that arrives later (the
    // first instance was stopped or busy) was already reported as failed, and taking it then would
    // make a retry open the files twice: it is refused. Requests without a deadline (other
    // callers of org.freedesktop.Application) are always taken.
    static constexpr char deadlineKey[] = "tessaline-deadline";
    static bool callerHasGivenUp(const QVariantMap& platformData);
    static void logLateRequest();

    // Called by the bus adaptor and the socket server: a request from another process. A request
    // that says it comes from this very process is ignored.
    void receive(const QList<QUrl>& files, std::optional<qint64> sourcePID);

    // The local transport's files in `runtimeDirectory`.
    static QString lockFilePath(const QString& runtimeDirectory);
    static QString socketPath(const QString& runtimeDirectory);
    // The file URIs of a request as file URLs; any other scheme is dropped.
    static QList<QUrl> fileURLs(const QStringList& uris);

private:
    enum class Attempt { primary, handedOff, failed, ownerGone, unavailable };
    Attempt claimOnBus(const QList<QUrl>& files, QString& error);
    Attempt claimLocally(const QList<QUrl>& files, QString& error);
    Attempt callOnBus(const QList<QUrl>& files, QString& error);
    Attempt callLocally(const QList<QUrl>& files, QString& error);
    QVariantMap platformData() const;
    bool listenLocally();
    void serveLocalConnection(QLocalSocket* socket);

    QDBusConnection m_bus;
    QString m_runtimeDirectory;
    std::chrono::milliseconds m_replyTimeout;
    bool m_objectRegistered = false;
    bool m_ownsName = false;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
    RequestHandler m_handler;
    QList<Request> m_waitingRequests;
};
