/*
 * Exercises SingleInstance from two sides: as an object living in the test process, and through
 * real child processes started from TESSALINE_EXECUTABLE. In the first kind of test an instance
 * gets a recording handler, is sent a request by a child, a second bus connection or a direct call
 * to receive, and the recorded list is checked. Where the first instance is itself a child, the
 * evidence is a bordered file appearing in the photo folder. Each test has its own temporary home
 * with runtime and photo folders, while the session bus and the application name on it are shared
 * by all tests.
 */
#include "ImageFixtures.h"
#include "SingleInstance.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <csignal>
#include <memory>

// One Tessaline per session: a later launch hands its files to the first one and ends, over the
// session bus or, without one, over the socket in the runtime folder; two launches at the same
// moment leave exactly one running, with the files of both.
class TestSingleInstance : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void laterLaunchHandsItsFilesOver_data();
    void laterLaunchHandsItsFilesOver();
    void laterLaunchWithoutFilesActivates_data();
    void laterLaunchWithoutFilesActivates();
    void onlyFileURIsAreTaken();
    void ownRequestIsIgnored();
    void requestsWaitForTheHandler();
    void unansweredHandOffFailsLoudly();
    void handOffReportedAsFailedLeavesNothingQueued_data();
    void handOffReportedAsFailedLeavesNothingQueued();
    void deadlineDecidesWhetherACallIsTaken_data();
    void deadlineDecidesWhetherACallIsTaken();
    void runningApplicationTakesALaterLaunchsBatch_data();
    void runningApplicationTakesALaterLaunchsBatch();
    void simultaneousLaunchesLeaveOneInstanceWithBothBatches_data();
    void simultaneousLaunchesLeaveOneInstanceWithBothBatches();

private:
    QProcessEnvironment environment(bool withBus) const;
    std::unique_ptr<QProcess> start(const QStringList& arguments, bool withBus);
    static bool finishes(QProcess& process, int timeoutMs = 20000);
    // A first instance without files, once it has taken the name on the bus or listens on the
    // socket; null when it does not within seconds. Stopped at cleanup.
    std::shared_ptr<QProcess> startFirstInstance(bool withBus);
    static void stop(QProcess& process);
    // The session bus, or a connection to no bus for the fallback without one.
    static QDBusConnection busFor(bool withBus);
    // Collects every request the instance hands to its handler, in order.
    // org.freedesktop.Application's Open, as any caller sends it.
    static QDBusMessage openCall(const QStringList& uris, const QVariantMap& platformData);
    static void recordRequests(SingleInstance& instance, QList<SingleInstance::Request>& requests);
    QStringList bordered(const QString& baseName) const;

    // Owns the folder that holds everything a test writes; m_runtime and m_photos are paths inside
    // it and mean nothing once cleanup has reset it.
    std::unique_ptr<QTemporaryDir> m_home;
    QString m_runtime;
    QString m_photos;
    // Processes that cleanup must stop. Launches expected to end by themselves are kept in local
    // variables of the tests instead.
    QList<std::shared_ptr<QProcess>> m_processes;
};

void TestSingleInstance::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir(m_home->path()).mkpath("runtime"));
    QVERIFY(QDir(m_home->path()).mkpath("photos"));
    m_runtime = m_home->filePath("runtime");
    // Access for the owner alone, as the XDG base directory specification demands of a runtime
    // folder.
    QFile::setPermissions(
        m_runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    m_photos = m_home->filePath("photos");
}

void TestSingleInstance::cleanup()
{
    // The processes go first, since they run with their configuration and runtime folders inside
    // the home that is deleted below.
    for (const auto& process : std::as_const(m_processes))
        stop(*process);
    m_processes.clear();
    m_home.reset();
}

QProcessEnvironment TestSingleInstance::environment(bool withBus) const
{
    // Starts from the real environment so that a child finds its libraries and the session bus,
    // then turns the folders to the test's own and the platform plugin to one that needs no
    // display.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", m_home->filePath("config"));
    environment.insert("XDG_RUNTIME_DIR", m_runtime);
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    if (!withBus)
        environment.remove("DBUS_SESSION_BUS_ADDRESS");
    return environment;
}

QDBusConnection TestSingleInstance::busFor(bool withBus)
{
    // A QDBusConnection built from a name that was never connected is simply a disconnected one,
    // which puts an instance in this process on the socket path just as the removed bus address
    // does for a child.
    return withBus ? QDBusConnection::sessionBus() : QDBusConnection(QStringLiteral("no bus"));
}

QDBusMessage TestSingleInstance::openCall(const QStringList& uris, const QVariantMap& platformData)
{
    QDBusMessage open = QDBusMessage::createMethodCall(
        SingleInstance::applicationId, SingleInstance::objectPath, SingleInstance::interfaceName, "Open");
    // The two arguments travel as an array of strings and a map from string to variant, the
    // signature D-Bus callers of Open use.
    open << uris << platformData;
    return open;
}

void TestSingleInstance::recordRequests(SingleInstance& instance, QList<SingleInstance::Request>& requests)
{
    // The list is captured by reference, so it has to exist for as long as the instance may still
    // call the handler.
    instance.setRequestHandler(
        [&requests](const SingleInstance::Request& request) { requests.append(request); });
}

std::unique_ptr<QProcess> TestSingleInstance::start(const QStringList& arguments, bool withBus)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(environment(withBus));
    process->start(QStringLiteral(TESSALINE_EXECUTABLE), arguments);
    return process;
}

// Looks at the state about every 20 ms until the process has ended or timeoutMs has passed. On
// false the process is still running, and stopping it is left to the caller.
bool TestSingleInstance::finishes(QProcess& process, int timeoutMs)
{
    // Spin the event loop meanwhile: the first instance may live in this very process.
    QDeadlineTimer deadline(timeoutMs);
    while (process.state() != QProcess::NotRunning && !deadline.hasExpired())
        QTest::qWait(20);
    return process.state() == QProcess::NotRunning;
}

std::shared_ptr<QProcess> TestSingleInstance::startFirstInstance(bool withBus)
{
    std::shared_ptr<QProcess> first = start({}, withBus);
    // Registered before the wait, so that cleanup also stops a process that started but never came
    // to serve.
    m_processes.append(first);
    // A started process has not necessarily claimed anything yet. It counts as serving once its
    // name is on the bus or its socket file exists; the runtime folder is new for each test, so
    // the file cannot be a leftover of an earlier one.
    const bool serves = first->waitForStarted()
        && QTest::qWaitFor(
            [this, withBus] {
                return withBus ? QDBusConnection::sessionBus().interface()->isServiceRegistered(
                           SingleInstance::applicationId)
                               : QFileInfo::exists(SingleInstance::socketPath(m_runtime));
            },
            10000);
    return serves ? first : nullptr;
}

void TestSingleInstance::stop(QProcess& process)
{
    // For a process that has ended processId gives 0, and kill with 0 would send the signal to the
    // whole process group, the test itself included.
    if (process.state() == QProcess::NotRunning)
        return;
    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    // A process still frozen by SIGSTOP, as when a test fails before its SIGCONT, leaves SIGTERM
    // pending and runs into this timeout; SIGKILL ends it even then.
    if (!process.waitForFinished(10000))
        process.kill();
    // kill does not wait, so this gives the process time to be gone. After an orderly end it
    // returns at once.
    process.waitForFinished(2000);
}

QStringList TestSingleInstance::bordered(const QString& baseName) const
{
    // Gives names, not paths. For "late" it matches names beginning with "late-border", so neither
    // the source late.jpg nor the output for later.jpg counts.
    return QDir(m_photos).entryList({baseName + "-border*"}, QDir::Files);
}

// The two ways of handing over, as rows. Other data functions call this one, so a row added here
// runs in their tests too.
void TestSingleInstance::laterLaunchHandsItsFilesOver_data()
{
    QTest::addColumn<bool>("withBus");
    QTest::newRow("session bus") << true;
    QTest::newRow("no bus: the runtime folder's socket") << false;
}

void TestSingleInstance::laterLaunchHandsItsFilesOver()
{
    QFETCH(bool, withBus);
    QVERIFY2(QDBusConnection::sessionBus().isConnected(), "run under dbus-run-session");
    SingleInstance first(busFor(withBus), m_runtime);
    // The role must be settled before the child starts, or the child could become the first
    // instance itself.
    QCOMPARE(first.claim({}).role, SingleInstance::Role::primary);
    QList<SingleInstance::Request> requests;
    recordRequests(first, requests);

    const QString a = ImageFixtures::jpeg(m_photos, "a.jpg", 8, 6);
    const QString b = ImageFixtures::jpeg(m_photos, "b.jpg", 8, 6);
    // Four arguments shrink to two: missing.jpg is no image and goes, the second b repeats the
    // first, and b stays ahead of a although a sorts first.
    auto second = start({b, m_photos + "/missing.jpg", a, b}, withBus);
    QVERIFY(finishes(*second));
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QVERIFY2(second->exitCode() == 0, second->readAllStandardError().constData());
    // The files arrive together as one request, not as one request per file.
    QCOMPARE(requests.size(), 1);
    // Each path once, in the order of first mention; what names no image never leaves the launch.
    const QList<QUrl> expected {QUrl::fromLocalFile(b), QUrl::fromLocalFile(a)};
    QCOMPARE(requests.first().files, expected);
}

void TestSingleInstance::laterLaunchWithoutFilesActivates_data()
{
    laterLaunchHandsItsFilesOver_data();
}

void TestSingleInstance::laterLaunchWithoutFilesActivates()
{
    QFETCH(bool, withBus);
    SingleInstance first(busFor(withBus), m_runtime);
    QCOMPARE(first.claim({}).role, SingleInstance::Role::primary);
    QList<SingleInstance::Request> requests;
    recordRequests(first, requests);

    auto second = start({}, withBus);
    QVERIFY(finishes(*second));
    QCOMPARE(second->exitCode(), 0);
    // A launch without files still sends a request; its empty list is what tells the handler of
    // it.
    QCOMPARE(requests.size(), 1);
    QVERIFY(requests.first().files.isEmpty());
}

void TestSingleInstance::onlyFileURIsAreTaken()
{
    SingleInstance first(QDBusConnection::sessionBus(), m_runtime);
    QCOMPARE(first.claim({}).role, SingleInstance::Role::primary);
    QList<SingleInstance::Request> requests;
    recordRequests(first, requests);

    QDBusConnection caller = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "caller");
    // The instance answers from this same thread, so a blocking call would wait for a reply that
    // could not be produced. The call is sent asynchronously and the event loop runs until it
    // finishes. The sender is given as process 1, because a request bearing this process's own
    // number would be ignored.
    QDBusPendingCall pending = caller.asyncCall(
        openCall({"file:///photos/a%20b.jpg", "https://example.com/c.jpg", "sftp://host/d.jpg", "not a uri"},
            {{"sourcePID", qint32(1)}}));
    QTRY_VERIFY(pending.isFinished());
    QVERIFY2(!pending.isError(), qPrintable(pending.error().message()));
    QCOMPARE(requests.size(), 1);
    // One of the four entries is left, with %20 decoded to a space; the https and sftp addresses
    // and the plain text are dropped without failing the call.
    QCOMPARE(requests.first().files, QList<QUrl> {QUrl::fromLocalFile("/photos/a b.jpg")});

    // Nothing but foreign URIs: nothing to do, not even the panel.
    QDBusPendingCall second = caller.asyncCall(openCall({"https://example.com/c.jpg"}, {}));
    QTRY_VERIFY(second.isFinished());
    // Still the 1 from the first call. A list emptied by the filter is not the same as one that
    // came empty, which does reach the handler.
    QCOMPARE(requests.size(), 1);
    // Frees the connection name, which another test uses again; connectToBus would otherwise
    // return the existing connection.
    QDBusConnection::disconnectFromBus("caller");
}

void TestSingleInstance::ownRequestIsIgnored()
{
    SingleInstance first(QDBusConnection(QStringLiteral("no bus")), m_runtime);
    QList<SingleInstance::Request> requests;
    recordRequests(first, requests);
    // The sender's number equals that of this process, which marks the request as the instance's
    // own.
    first.receive({QUrl::fromLocalFile("/a.jpg")}, QCoreApplication::applicationPid());
    QVERIFY(requests.isEmpty());
    first.receive({QUrl::fromLocalFile("/a.jpg")}, std::nullopt); // no sender given: taken
    QCOMPARE(requests.size(), 1);
}

void TestSingleInstance::requestsWaitForTheHandler()
{
    SingleInstance first(QDBusConnection(QStringLiteral("no bus")), m_runtime);
    first.receive({QUrl::fromLocalFile("/a.jpg")}, 1);
    first.receive({}, 1);
    QList<SingleInstance::Request> requests;
    recordRequests(first, requests);
    // Both are delivered while the handler is being set, without the event loop running in
    // between; they keep their order, are not merged, and the empty one is not lost.
    QCOMPARE(requests.size(), 2);
    QCOMPARE(requests.at(0).files, QList<QUrl> {QUrl::fromLocalFile("/a.jpg")});
    QVERIFY(requests.at(1).files.isEmpty());
}

void TestSingleInstance::unansweredHandOffFailsLoudly()
{
    // Someone holds the name but serves nothing: the files must not be dropped in silence.
    QDBusConnection squatter = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "squatter");
    // Fails if the name is still held by an instance of an earlier test.
    QVERIFY(squatter.registerService(SingleInstance::applicationId));
    const QString a = ImageFixtures::jpeg(m_photos, "a.jpg", 8, 6);
    auto second = start({a}, true);
    QVERIFY(finishes(*second));
    QVERIFY(second->exitCode() != 0);
    QVERIFY(second->readAllStandardError().contains("could not hand the files"));
    // The failed launch must not process the file itself either: it reports and ends.
    QVERIFY(bordered("a").isEmpty());
    // The name has to be free again for the tests that claim it on the same bus.
    squatter.unregisterService(SingleInstance::applicationId);
    QDBusConnection::disconnectFromBus("squatter");
}

void TestSingleInstance::handOffReportedAsFailedLeavesNothingQueued_data()
{
    laterLaunchHandsItsFilesOver_data();
}

void TestSingleInstance::handOffReportedAsFailedLeavesNothingQueued()
{
    QFETCH(bool, withBus);
    const std::shared_ptr<QProcess> first = startFirstInstance(withBus);
    QVERIFY(first);

    // The first instance is frozen while a later launch waits for it and gives up; the request
    // stays in the first instance's queue.
    const auto firstPID = static_cast<pid_t>(first->processId());
    QCOMPARE(::kill(firstPID, SIGSTOP), 0);
    const QString late = ImageFixtures::jpeg(m_photos, "late.jpg", 40, 30);
    {
        // The block destroys the instance that gave up before the first one is resumed, so nobody
        // is waiting for an answer any more.
        SingleInstance later(busFor(withBus), m_runtime);
        // Shortens the test's wait. The first instance is resumed only after claim has given up,
        // so the request is late by the time it can be read.
        later.setReplyTimeout(std::chrono::milliseconds(500));
        QCOMPARE(later.claim({QUrl::fromLocalFile(late)}).role, SingleInstance::Role::failed);
    }
    QCOMPARE(::kill(firstPID, SIGCONT), 0);

    // Requests are taken in the order they came: once a later one is done, the failed one has
    // been passed over or taken.
    const QString probe = ImageFixtures::jpeg(m_photos, "probe.jpg", 40, 30);
    auto second = start({probe}, withBus);
    QVERIFY(finishes(*second));
    QVERIFY2(second->exitCode() == 0, second->readAllStandardError().constData());
    QTRY_COMPARE_WITH_TIMEOUT(bordered("probe").size(), 1, 20000);
    QVERIFY2(bordered("late").isEmpty(), "a hand-off reported as failed was taken after all");
    // Shows that the request did arrive and was refused, which the missing output alone would not
    // tell from a request lost on the way.
    QVERIFY(first->readAllStandardError().contains("came after its deadline"));
}

void TestSingleInstance::deadlineDecidesWhetherACallIsTaken_data()
{
    QTest::addColumn<QVariant>("deadline");
    QTest::addColumn<bool>("taken");
    // Deadlines are milliseconds of the steady clock, which setting the system time does not move.
    // With now at 5000000 the rows below carry 5060000 and 4999999; the minute ahead leaves ample
    // room for the test to run.
    const qint64 now = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
                           .count();
    // Other callers of the interface know nothing of deadlines.
    QTest::newRow("none") << QVariant() << true;
    QTest::newRow("still ahead") << QVariant::fromValue(now + 60000) << true;
    QTest::newRow("past") << QVariant::fromValue(now - 1) << false;
}

void TestSingleInstance::deadlineDecidesWhetherACallIsTaken()
{
    QFETCH(QVariant, deadline);
    QFETCH(bool, taken);
    SingleInstance first(QDBusConnection::sessionBus(), m_runtime);
    QCOMPARE(first.claim({}).role, SingleInstance::Role::primary);
    QList<SingleInstance::Request> requests;
    recordRequests(first, requests);

    QVariantMap platformData {{"sourcePID", qint32(1)}};
    // An invalid QVariant stands for a caller that sends no deadline: the key is left out
    // altogether.
    if (deadline.isValid())
        platformData.insert(SingleInstance::deadlineKey, deadline);
    // Has to be set before the call. It also makes the test fail if the warning does not come.
    if (!taken)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("came after its deadline"));
    QDBusConnection caller = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "caller");
    QDBusPendingCall pending = caller.asyncCall(openCall({"file:///photos/a.jpg"}, platformData));
    QTRY_VERIFY(pending.isFinished());
    QDBusConnection::disconnectFromBus("caller");
    QCOMPARE(requests.size(), taken ? 1 : 0);
    // A caller still waiting hears whether the files were taken.
    QCOMPARE(pending.isError(), !taken);
    if (!taken)
        QCOMPARE(pending.error().name(), QStringLiteral("org.tessaline.Tessaline.Error.Late"));
}

void TestSingleInstance::runningApplicationTakesALaterLaunchsBatch_data()
{
    laterLaunchHandsItsFilesOver_data();
}

void TestSingleInstance::runningApplicationTakesALaterLaunchsBatch()
{
    QFETCH(bool, withBus);
    const std::shared_ptr<QProcess> first = startFirstInstance(withBus);
    QVERIFY(first);

    const QString photo = ImageFixtures::jpeg(m_photos, "later.jpg", 40, 30);
    auto second = start({photo}, withBus);
    QVERIFY(finishes(*second));
    QVERIFY2(second->exitCode() == 0, second->readAllStandardError().constData());
    // The second launch ends once its files are handed over, while the bordering happens in the
    // first process, so the result needs a wait of its own.
    QTRY_COMPARE_WITH_TIMEOUT(bordered("later").size(), 1, 20000);
    QCOMPARE(first->state(), QProcess::Running);
}

void TestSingleInstance::simultaneousLaunchesLeaveOneInstanceWithBothBatches_data()
{
    laterLaunchHandsItsFilesOver_data();
}

void TestSingleInstance::simultaneousLaunchesLeaveOneInstanceWithBothBatches()
{
    QFETCH(bool, withBus);
    const QString left = ImageFixtures::jpeg(m_photos, "left.jpg", 40, 30);
    const QString right = ImageFixtures::jpeg(m_photos, "right.jpg", 40, 30);
    // Neither launch is waited for before the other is started, so that both try for the first
    // place at nearly the same time.
    std::shared_ptr<QProcess> one = start({left}, withBus);
    std::shared_ptr<QProcess> other = start({right}, withBus);
    // Which one will stay is open, so both are registered for cleanup.
    m_processes << one << other;
    QVERIFY(one->waitForStarted() && other->waitForStarted());

    QTRY_COMPARE_WITH_TIMEOUT(bordered("left").size(), 1, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(bordered("right").size(), 1, 30000);
    // The one that came second hands over and ends; the first stays.
    QTRY_VERIFY_WITH_TIMEOUT(
        one->state() == QProcess::NotRunning || other->state() == QProcess::NotRunning, 10000);
    // Gives a second process that is wrongly ending as well the time to do so, before both states
    // are read.
    QTest::qWait(500);
    const bool oneRuns = one->state() == QProcess::Running;
    const bool otherRuns = other->state() == QProcess::Running;
    // Unequal states rule out both failures at once: two instances running side by side, and none
    // left.
    QVERIFY2(oneRuns != otherRuns, "exactly one instance must stay");
    QProcess& ended = oneRuns ? *other : *one;
    QCOMPARE(ended.exitStatus(), QProcess::NormalExit);
    QVERIFY2(ended.exitCode() == 0, ended.readAllStandardError().constData());
}

// Creates the application object that the event loop needs, then runs the private slots as tests.
QTEST_MAIN(TestSingleInstance)
#include "TestSingleInstance.moc"
