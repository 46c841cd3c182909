/*
 * Checks the dock's progress signal end to end: LauncherEntry sends Update signals over the
 * session bus, and a second connection collects them in m_updates. Delivery is asynchronous, so
 * the tests call drain before they count; it sends a marker behind the updates and waits for it.
 * The entry's timing is virtual and moves when m_clock is advanced, while the bus and the renders
 * run in real time. The first tests drive a LauncherEntry directly; the last two go through the
 * controller and a run whose renders are held back.
 */
#include "AppSettings.h"
#include "BatchQueue.h"
#include "BorderWorkflowModel.h"
#include "ImageFixtures.h"
#include "LauncherEntry.h"
#include "ShellTestSupport.h"
#include "StatusBarController.h"
#include "TestDefaults.h"
#include "TrayProgress.h"
#include "VipsRuntime.h"
#include "VirtualClock.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The marker has a path and interface of its own, apart from the launcher's, so it is never
// counted as an update.
const QString markerPath = QStringLiteral("/org/tessaline/Test/Marker");
const QString markerInterface = QStringLiteral("org.tessaline.Test");

// One "Update" as the dock reads it.
struct Update
{
    QString path;
    // Kept because it shows the types on the wire, which the decoded values no longer do.
    QString signature;
    // This and the properties stay empty when a message does not have exactly two arguments.
    QString appURI;
    QVariantMap properties;
};

} // namespace

// Listens on the private session bus the way a dock does, on a connection of its own.
class TestLauncherEntry : public QObject, public ShellTestSupport
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void updateCarriesProgressAndCount_data();
    void updateCarriesProgressAndCount();
    void changesAreSpacedAndTheNewestWins();
    void repeatsAndClearingNothingSendNothing();
    void goingAwayClearsTheDock();

    void detachedRunShowsProgressAfterTheDelay();
    void popoverRunLeavesTheDockAlone();

public Q_SLOTS:
    // Public because Qt Test runs private slots without parameters as tests, and markerReceived
    // would become one. They must remain slots, since the bus connection finds them by name
    // through SLOT().
    void received(const QDBusMessage& message);
    void markerReceived();

private:
    // Returns once every message sent on the application's connection so far has arrived here.
    void drain();
    void makeController();

    // QDBusConnection has no default constructor, hence the initial value; initTestCase assigns
    // the connection that is used.
    QDBusConnection m_listener {QString()};
    QList<Update> m_updates;
    // Counts over the whole run: init does not reset it, and drain compares with its value at the
    // time of the call.
    int m_markers = 0;
};

void TestLauncherEntry::initTestCase()
{
    QVERIFY2(QDBusConnection::sessionBus().isConnected(), "run under dbus-run-session");
    // connectToBus opens a separate connection under this name, whereas sessionBus() is the one
    // shared within the application.
    m_listener = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("dock"));
    QVERIFY(m_listener.isConnected());
    QVERIFY(m_listener.connect(QString(), QString::fromLatin1(LauncherEntry::objectPath),
        QString::fromLatin1(LauncherEntry::interfaceName), QStringLiteral("Update"), this,
        SLOT(received(QDBusMessage))));
    QVERIFY(m_listener.connect(
        QString(), markerPath, markerInterface, QStringLiteral("Marker"), this, SLOT(markerReceived())));
    QVERIFY(VipsRuntime::ensureStarted());
}

void TestLauncherEntry::init()
{
    m_updates.clear();
    m_clock = std::make_unique<VirtualClock>();
}

// The model goes before the defaults and the clock it was running with. drain comes last: it takes
// in updates sent during the teardown, so the next init clears them and they do not reach the next
// test's count.
void TestLauncherEntry::cleanup()
{
    tearDownHeldModel();
    m_defaults.reset();
    m_clock.reset();
    drain();
}

void TestLauncherEntry::received(const QDBusMessage& message)
{
    Update update;
    update.path = message.path();
    update.signature = message.signature();
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() == 2) {
        update.appURI = arguments[0].toString();
        // Qt D-Bus hands over an a{sv} argument still marshalled, as a QDBusArgument; streaming it
        // out yields the QVariantMap.
        const QDBusArgument map = arguments[1].value<QDBusArgument>();
        map >> update.properties;
    }
    // Appended even when the arguments are not as expected, so the counts include such messages.
    m_updates.append(update);
}

void TestLauncherEntry::markerReceived()
{
    ++m_markers;
}

void TestLauncherEntry::drain()
{
    // Messages of one sender arrive in the order sent: once the marker is here, so is all before it.
    const int expected = m_markers + 1;
    QDBusConnection::sessionBus().send(
        QDBusMessage::createSignal(markerPath, markerInterface, QStringLiteral("Marker")));
    // Runs the event loop in real time and leaves the virtual clock where it is. A timeout returns
    // from drain alone: the test is marked as failed, but the calling function goes on.
    QTRY_COMPARE_WITH_TIMEOUT(m_markers, expected, 10000);
}

// The tray hooks do nothing, so a run needs no status icon; the dock's signals still go out over
// the bus.
void TestLauncherEntry::makeController()
{
    m_defaults = std::make_unique<TestDefaults>();
    makeHeldModel();
    TrayProgress::ProgressHooks hooks;
    hooks.setStatusIcon = [](const QIcon&) {};
    hooks.setStatusToolTip = [](const QString&) {};
    connectController(hooks);
}

// progress is done / total, held to at most 1, and 0 when the total is 0, so nothing is divided by
// zero. count is done as given: 5 of 4 gives 1.0 with a count of 5.
void TestLauncherEntry::updateCarriesProgressAndCount_data()
{
    QTest::addColumn<int>("done");
    QTest::addColumn<int>("total");
    QTest::addColumn<double>("progress");
    QTest::addColumn<qlonglong>("count");
    QTest::newRow("a quarter") << 1 << 4 << 0.25 << 1LL;
    QTest::newRow("nothing done yet") << 0 << 3 << 0.0 << 0LL;
    QTest::newRow("more done than the total stays full") << 5 << 4 << 1.0 << 5LL;
    QTest::newRow("no total is an empty bar") << 2 << 0 << 0.0 << 2LL;
}

void TestLauncherEntry::updateCarriesProgressAndCount()
{
    QFETCH(int, done);
    QFETCH(int, total);
    QFETCH(double, progress);
    QFETCH(qlonglong, count);
    {
        LauncherEntry entry;
        entry.showProgress(done, total);
        QVERIFY(entry.isShowingProgress());
        drain();
        QCOMPARE(m_updates.size(), 1);
        const Update& update = m_updates.first();
        QCOMPARE(update.path, QStringLiteral("/org/tessaline/Tessaline/LauncherEntry"));
        QCOMPARE(update.signature, QStringLiteral("sa{sv}"));
        QCOMPARE(update.appURI, QStringLiteral("application://org.tessaline.Tessaline.desktop"));
        QCOMPARE(update.properties.value("progress").metaType(), QMetaType::fromType<double>());
        QCOMPARE(update.properties.value("progress").toDouble(), progress);
        QCOMPARE(update.properties.value("progress-visible"), QVariant(true));
        QCOMPARE(update.properties.value("count").metaType(), QMetaType::fromType<qlonglong>());
        QCOMPARE(update.properties.value("count").toLongLong(), count);
        QCOMPARE(update.properties.value("count-visible"), QVariant(true));
        // Takes the entry past its spacing before it goes out of scope and clears the dock. The
        // drain in cleanup collects that update.
        m_clock->advanceSeconds(1);
    }
}

// Updates go out at least 0.6 s apart. The first leaves at 0 s; the changes at 0.1 and 0.4 s wait.
// At 0.55 s nothing more has been sent, and at 0.65 s one update carries the newest count, 3. The
// count 2 never reaches the dock.
void TestLauncherEntry::changesAreSpacedAndTheNewestWins()
{
    LauncherEntry entry;
    entry.showProgress(1, 4);
    m_clock->advanceSeconds(0.1);
    entry.showProgress(2, 4);
    m_clock->advanceSeconds(0.3);
    entry.showProgress(3, 4);
    drain();
    QCOMPARE(m_updates.size(), 1);

    m_clock->advanceSeconds(0.15); // 0.55 s after the first
    drain();
    QCOMPARE(m_updates.size(), 1);
    m_clock->advanceSeconds(0.1);
    drain();
    QCOMPARE(m_updates.size(), 2);
    QCOMPARE(m_updates.last().properties.value("count").toLongLong(), 3);

    // The end of the run waits its turn too, and is not lost.
    entry.clear();
    // isShowingProgress changes when the clearing update goes out, not when clear() is called.
    QVERIFY(entry.isShowingProgress());
    m_clock->advanceSeconds(0.65);
    drain();
    QCOMPARE(m_updates.size(), 3);
    QCOMPARE(m_updates.last().properties.value("progress-visible"), QVariant(false));
    QCOMPARE(m_updates.last().properties.value("count-visible"), QVariant(false));
    QVERIFY(!entry.isShowingProgress());

    // After a quiet spell a change goes out at once.
    m_clock->advanceSeconds(5);
    entry.showProgress(1, 2);
    drain();
    QCOMPARE(m_updates.size(), 4);
}

void TestLauncherEntry::repeatsAndClearingNothingSendNothing()
{
    LauncherEntry entry;
    entry.clear();
    drain();
    QCOMPARE(m_updates.size(), 0);

    entry.showProgress(1, 4);
    // Twenty ticks make 2 s, more than three spacings, so a repeat that was let through would show
    // in the count.
    for (int tick = 0; tick < 20; ++tick) {
        m_clock->advanceSeconds(0.1);
        entry.showProgress(1, 4);
    }
    drain();
    QCOMPARE(m_updates.size(), 1);

    // A change that is taken back before its turn never reaches the dock.
    entry.showProgress(2, 4);
    drain();
    QCOMPARE(m_updates.size(), 2);
    // The count becomes 3 at 0.1 s and 2 again at 0.2 s after the last update. When the spacing
    // has passed, the state equals what was sent last, and nothing goes out.
    m_clock->advanceSeconds(0.1);
    entry.showProgress(3, 4);
    m_clock->advanceSeconds(0.1);
    entry.showProgress(2, 4);
    m_clock->advanceSeconds(1);
    drain();
    QCOMPARE(m_updates.size(), 2);
    QCOMPARE(m_updates.last().properties.value("count").toLongLong(), 2);
}

void TestLauncherEntry::goingAwayClearsTheDock()
{
    {
        LauncherEntry entry;
        entry.showProgress(1, 4);
        m_clock->advanceSeconds(0.1);
        entry.showProgress(2, 4); // waiting its turn when the entry goes
    }
    // The two updates are 1 of 4 and the clearing one. The waiting 2 of 4 is dropped, and the
    // clearing does not wait out the 0.6 s, as no entry is left to send it later. Advancing the
    // clock shows that no third one follows.
    m_clock->advanceSeconds(1);
    drain();
    QCOMPARE(m_updates.size(), 2);
    QCOMPARE(m_updates.last().properties.value("progress-visible"), QVariant(false));
}

void TestLauncherEntry::detachedRunShowsProgressAfterTheDelay()
{
    makeController();
    m_model->settings().setDetachedWindowMode(true);
    startHeldRun(4);
    m_clock->advanceSeconds(0.7);
    drain();
    QCOMPARE(m_updates.size(), 0);

    // Now 0.85 s into the run: the first update falls between 0.7 s, when the dock had heard
    // nothing, and this point.
    m_clock->advanceSeconds(0.15);
    drain();
    QCOMPARE(m_updates.size(), 1);
    QCOMPARE(m_updates.last().properties.value("progress").toDouble(), 0.0);
    QCOMPARE(m_updates.last().properties.value("count").toLongLong(), 0);

    m_held->letThrough(1);
    // The render finishes in real time while the virtual clock stays at 0.85 s.
    QTRY_COMPARE_WITH_TIMEOUT(m_model->batchQueue().processingDone(), 1, runTimeout);
    m_clock->advanceSeconds(0.1); // the next frame asks, the entry holds it to its 0.6 s
    drain();
    QCOMPARE(m_updates.size(), 1);
    // The first update left between 0.7 and 0.85 s, so the next is due between 1.3 and 1.45 s: not
    // yet at 0.95 s, but sent by 1.45 s. One of four done gives 0.25.
    m_clock->advanceSeconds(0.5);
    drain();
    QCOMPARE(m_updates.size(), 2);
    QCOMPARE(m_updates.last().properties.value("progress").toDouble(), 0.25);
    QCOMPARE(m_updates.last().properties.value("count").toLongLong(), 1);

    // Leaving detached mode mid-run takes the bar off at the next frame.
    m_model->settings().setDetachedWindowMode(false);
    m_clock->advanceSeconds(0.65);
    drain();
    QCOMPARE(m_updates.size(), 3);
    QCOMPARE(m_updates.last().properties.value("progress-visible"), QVariant(false));
    m_model->settings().setDetachedWindowMode(true);
    // These 0.65 s cover the spacing but are shorter than the 0.7 s of silence at the start of the
    // run, so the returning bar does not wait out the start delay again.
    m_clock->advanceSeconds(0.65);
    drain();
    QCOMPARE(m_updates.size(), 4);
    QCOMPARE(m_updates.last().properties.value("progress-visible"), QVariant(true));

    // More than the three renders left need, so the run ends. The checks after it look at the last
    // update and leave open how many went out on the way.
    m_held->letThrough(1000);
    QTRY_VERIFY_WITH_TIMEOUT(!m_model->batchQueue().isProcessing(), runTimeout);
    m_clock->advanceSeconds(0.65);
    drain();
    QCOMPARE(m_updates.last().properties.value("progress-visible"), QVariant(false));
    QCOMPARE(m_updates.last().properties.value("count-visible"), QVariant(false));
}

// The mode is not set here, so the run uses the one that fresh defaults give. The clock passes the
// start delay before the first render, again during the run and once more after it, and the count
// at the end covers all three.
void TestLauncherEntry::popoverRunLeavesTheDockAlone()
{
    makeController();
    startHeldRun(3);
    m_clock->advanceSeconds(1);
    m_held->letThrough(1);
    QTRY_COMPARE_WITH_TIMEOUT(m_model->batchQueue().processingDone(), 1, runTimeout);
    m_clock->advanceSeconds(1);
    m_held->letThrough(1000);
    QTRY_VERIFY_WITH_TIMEOUT(!m_model->batchQueue().isProcessing(), runTimeout);
    m_clock->advanceSeconds(1);
    drain();
    QCOMPARE(m_updates.size(), 0);
}

QTEST_MAIN(TestLauncherEntry)
#include "TestLauncherEntry.moc"
