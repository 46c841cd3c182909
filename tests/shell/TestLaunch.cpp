#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// The application as a user starts it: it keeps running without a window, writes its settings file
// with a fresh seed, and quits cleanly when asked.
class TestLaunch : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void runsUntilQuitAndKeepsItsSettings();
};

void TestLaunch::runsUntilQuitAndKeepsItsSettings()
{
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.remove("DBUS_SESSION_BUS_ADDRESS");
    // Without a bus the single-instance lock lives in the runtime folder: a private one keeps a
    // Tessaline the user runs meanwhile out of this test.
    QVERIFY(QDir().mkpath(home.filePath("runtime")));
    QFile::setPermissions(
        home.filePath("runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    environment.insert("XDG_RUNTIME_DIR", home.filePath("runtime"));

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

QTEST_GUILESS_MAIN(TestLaunch)
#include "TestLaunch.moc"
