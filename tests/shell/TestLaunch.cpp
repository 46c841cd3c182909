#include "ImageFixtures.h"
#include "VipsRuntime.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// The application as a user starts it: it keeps running without a window, writes its settings file
// with a fresh seed, and quits cleanly when asked, also in the middle of a batch.
class TestLaunch : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void runsUntilQuitAndKeepsItsSettings();
    void terminationDuringABatchQuitsAtOnce();
};

namespace {

// The environment of a launch that shares nothing with a Tessaline the user runs meanwhile.
QProcessEnvironment isolatedEnvironment(const QTemporaryDir& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.remove("DBUS_SESSION_BUS_ADDRESS");
    // Without a bus the single-instance lock lives in the runtime folder: a private one keeps a
    // Tessaline the user runs meanwhile out of this test.
    QDir().mkpath(home.filePath("runtime"));
    QFile::setPermissions(
        home.filePath("runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    environment.insert("XDG_RUNTIME_DIR", home.filePath("runtime"));
    return environment;
}

} // namespace

void TestLaunch::runsUntilQuitAndKeepsItsSettings()
{
    QTemporaryDir home;
    const QProcessEnvironment environment = isolatedEnvironment(home);
    const QString settingsFile = home.filePath("config/Tessaline/Tessaline.json");
    QString seed;
    for (int launch = 0; launch < 2; ++launch) {
        QProcess tessaline;
        tessaline.setProcessEnvironment(environment);
        tessaline.start(QStringLiteral(TESSALINE_EXECUTABLE), {});
        QVERIFY(tessaline.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(settingsFile), 10000);
        QVERIFY(!tessaline.waitForFinished(500)); // still running
        ::kill(static_cast<pid_t>(tessaline.processId()), SIGTERM);
        QVERIFY(tessaline.waitForFinished(10000));
        QCOMPARE(tessaline.exitStatus(), QProcess::NormalExit);
        QCOMPARE(tessaline.exitCode(), 0);

        QFile file(settingsFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject settings = QJsonDocument::fromJson(file.readAll()).object();
        const QString written = settings.value("randomizeBordersSeed").toString();
        bool decimal = false;
        QVERIFY(written.toULongLong(&decimal) != 0 && decimal);
        if (launch == 0)
            seed = written;
        else
            QCOMPARE(written, seed); // the second start keeps the first start's seed
    }
}

void TestLaunch::terminationDuringABatchQuitsAtOnce()
{
    QVERIFY(VipsRuntime::ensureStarted());
    QTemporaryDir home;
    const QString photos = home.filePath("photos");
    QVERIFY(QDir().mkpath(photos));
    // Copies of one photo: a batch long enough to be running still when the window has opened.
    constexpr int photoCount = 400;
    const QString first = ImageFixtures::jpeg(photos, QStringLiteral("photo-0.jpg"), 3000, 2000);
    QVERIFY(!first.isEmpty());
    for (int i = 1; i < photoCount; ++i)
        QVERIFY(QFile::copy(first, QDir(photos).filePath(QStringLiteral("photo-%1.jpg").arg(i))));

    // Offscreen there is no tray, so the window is the session's only one: the end of the session
    // must not wait on the question a user closing that window is asked while a batch runs.
    QProcess tessaline;
    tessaline.setProcessEnvironment(isolatedEnvironment(home));
    tessaline.start(QStringLiteral(TESSALINE_EXECUTABLE), {photos});
    QElapsedTimer sinceStart;
    sinceStart.start();
    QVERIFY(tessaline.waitForStarted());
    const auto outputs = [&photos] { return QDir(photos).entryList({"*-border-*"}, QDir::Files).size(); };
    QTRY_VERIFY_WITH_TIMEOUT(outputs() > 0, 20000);
    // The window opens a third of a second after the start.
    QTest::qWait(std::max<int>(0, 1000 - int(sinceStart.elapsed())));
    QVERIFY(outputs() < photoCount); // the batch still runs

    QElapsedTimer quitting;
    quitting.start();
    ::kill(static_cast<pid_t>(tessaline.processId()), SIGTERM);
    QVERIFY(tessaline.waitForFinished(10000));
    QCOMPARE(tessaline.exitStatus(), QProcess::NormalExit);
    QCOMPARE(tessaline.exitCode(), 0);
    // The running renders end at their next check; the files never started are left alone.
    QVERIFY2(quitting.elapsed() < 3000, qPrintable(QString::number(quitting.elapsed())));
    QVERIFY(outputs() < photoCount);
}

QTEST_GUILESS_MAIN(TestLaunch)
#include "TestLaunch.moc"
