/*
 * Checks how AppDelegate turns an argument list into file URLs, which of those URLs its queue lets
 * in, and what a whole launch does with them. The parsing functions are static and are called with
 * plain string lists. The queue cases never launch, so what was let in can still be read from
 * pendingInputURLs(), while the launch cases expect that list to be empty as soon as the launch
 * call returns. A slot that needs a delegate builds its TestDefaults first. The launch cases run
 * real batches, so they poll the event loop until the batch queue is idle before their locals go
 * away.
 */
#include "AppDelegate.h"
#include "AppSettings.h"
#include "BatchQueue.h"
#include "BorderWorkflowModel.h"
#include "ImageFixtures.h"
#include "TemporaryFiles.h"
#include "TestDefaults.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

// What the command line and a later launch hand the application: the arguments as file URLs, and
// the queue that keeps only folders and supported images, each pending path once.
class TestCommandLine : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void argumentsBecomeFileURLs_data();
    void argumentsBecomeFileURLs();
    void dashedArguments_data();
    void dashedArguments();
    void autostartOption_data();
    void autostartOption();
    void queueKeepsFoldersAndImagesOnly();
    void queueTakesAPendingPathOnce();
    void launchNudgesThePanelUnlessTheLoginItemStartedUs_data();
    void launchNudgesThePanelUnlessTheLoginItemStartedUs();
    void commandLineFilesReachTheModelBeforeTheShellIsBuilt();

private:
    // Shared by the slots and not emptied between them or between data rows, so each slot picks
    // file names of its own; a name used twice could match a file left by an earlier slot.
    QTemporaryDir m_folder;
    // A member rather than a local, because the folder has to outlast all the slots that may write
    // temporary files.
    QTemporaryDir m_private;
};

void TestCommandLine::initTestCase()
{
    // filePath() only joins the names, so the subfolder does not exist yet at this point.
    TemporaryFiles::setDirectoryForTesting(m_private.filePath("private"));
}

void TestCommandLine::cleanupTestCase()
{
    // Takes the path back while m_private still exists; its folder is deleted with the test
    // object.
    TemporaryFiles::setDirectoryForTesting({});
}

void TestCommandLine::argumentsBecomeFileURLs_data()
{
    const QString home = QDir::homePath();
    const QString cwd = QDir::currentPath();
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("expectedPaths");
    // The first argument is the program's name and yields no path, and a list without even that
    // name must not be indexed.
    QTest::newRow("program alone") << QStringList {"tessaline"} << QStringList {};
    QTest::newRow("nothing at all") << QStringList {} << QStringList {};
    QTest::newRow("leading tilde is the home folder")
        << QStringList {"tessaline", "~/Pictures/a.jpg"} << QStringList {home + "/Pictures/a.jpg"};
    QTest::newRow("tilde alone") << QStringList {"tessaline", "~"} << QStringList {home};
    // The tilde stands for the home folder only when it is the whole argument or is followed by a
    // slash, so "~bob/a.jpg" is resolved like any relative name.
    QTest::newRow("another user's tilde is a plain name")
        << QStringList {"tessaline", "~bob/a.jpg"} << QStringList {cwd + "/~bob/a.jpg"};
    QTest::newRow("tilde inside a path stays")
        << QStringList {"tessaline", "/tmp/~/a.jpg"} << QStringList {"/tmp/~/a.jpg"};
    QTest::newRow("relative paths from the working folder")
        << QStringList {"tessaline", "b.png"} << QStringList {cwd + "/b.png"};
    // In a URL, two leading slashes introduce a host, which would turn "x" into a server name. The
    // expected "/x/a.jpg" shows that the slashes are merged before the URL is made.
    QTest::newRow("a doubled slash is the root folder, not a host")
        << QStringList {"tessaline", "//x/a.jpg", "//"} << QStringList {"/x/a.jpg", "/"};
    // Qt reads a path that begins with ":/" as a compiled-in resource and counts it as absolute,
    // so such names need the working folder put in front explicitly.
    QTest::newRow("a name starting with a colon is a file in the working folder")
        << QStringList {"tessaline", ":b.png", ":/c.png"} << QStringList {cwd + "/:b.png", cwd + "/:/c.png"};
    // An option does not swallow the word after it: "-platform" is skipped, yet "/x/b.jpg" behind
    // it is still taken as a file.
    QTest::newRow("options are the shell's own") << QStringList {"tessaline", "--autostart", "/x/a.jpg",
        "-platform", "/x/b.jpg"} << QStringList {"/x/a.jpg", "/x/b.jpg"};
    QTest::newRow("order and repeats kept") << QStringList {"tessaline", "/x/b.jpg", "/x/a.jpg", "/x/b.jpg"}
                                            << QStringList {"/x/b.jpg", "/x/a.jpg", "/x/b.jpg"};
}

void TestCommandLine::argumentsBecomeFileURLs()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, expectedPaths);
    QStringList paths;
    for (const QUrl& url : AppDelegate::parseCommandLineInputURLs(arguments)) {
        // toLocalFile() gives an empty string for other schemes, so checking the scheme first
        // makes such a failure easier to read.
        QVERIFY(url.isLocalFile());
        paths.append(url.toLocalFile());
    }
    QCOMPARE(paths, expectedPaths);
}

void TestCommandLine::dashedArguments_data()
{
    // The second column holds bare names; dashedArguments() puts the test folder in front of them.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("expectedNames");
    QTest::newRow("an existing file named like an option")
        << QStringList {"tessaline", "-rf.jpg"} << QStringList {"-rf.jpg"};
    // The test folder has no "-x.jpg", so the leading dash makes it an option and it is left out
    // just like "--autostart".
    QTest::newRow("an option that names no file")
        << QStringList {"tessaline", "-x.jpg", "--autostart"} << QStringList {};
    // Behind the separator the disk is no longer consulted: neither name exists, and both still
    // come out as paths.
    QTest::newRow("after -- everything is a path")
        << QStringList {"tessaline", "--", "-x.jpg", "--autostart"} << QStringList {"-x.jpg", "--autostart"};
    QTest::newRow("options before -- stay options")
        << QStringList {"tessaline", "--autostart", "--", "-rf.jpg"} << QStringList {"-rf.jpg"};
    // Just the first "--" separates; the next one is resolved as a file name.
    QTest::newRow("a second -- is a path") << QStringList {"tessaline", "--", "--"} << QStringList {"--"};
}

void TestCommandLine::dashedArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, expectedNames);
    TestDefaults defaults;
    const QString photo = ImageFixtures::jpeg(m_folder.path(), "-rf.jpg", 8, 6);
    // Relative names are resolved against the process's working folder, so it is switched for the
    // one parsing call. It is put back before the comparisons, because a failing QCOMPARE returns
    // at once and would leave the following slots in the wrong folder.
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_folder.path()));
    const QList<QUrl> urls = AppDelegate::parseCommandLineInputURLs(arguments);
    QVERIFY(QDir::setCurrent(previous));

    QStringList paths;
    for (const QUrl& url : urls)
        paths.append(url.toLocalFile());
    QStringList expected;
    for (const QString& name : std::as_const(expectedNames))
        expected.append(QDir(m_folder.path()).filePath(name));
    QCOMPARE(paths, expected);
    // The photo is taken in like any other.
    AppDelegate delegate;
    delegate.queueInputURLs(urls);
    // Checks both directions: with "--", "-x.jpg", "--autostart" the photo lies in the folder but
    // was not named, so it must not be pending.
    QCOMPARE(
        delegate.pendingInputURLs().contains(QUrl::fromLocalFile(photo)), expectedNames.contains("-rf.jpg"));
}

void TestCommandLine::autostartOption_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("expected");
    QTest::newRow("started by the login item") << QStringList {"tessaline", "--autostart"} << true;
    QTest::newRow("started by the user") << QStringList {"tessaline", "a.jpg"} << false;
    QTest::newRow("the program's own name does not count") << QStringList {"--autostart"} << false;
}

void TestCommandLine::autostartOption()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, expected);
    QCOMPARE(AppDelegate::hasAutostartOption(arguments), expected);
}

void TestCommandLine::queueKeepsFoldersAndImagesOnly()
{
    // Declared before the delegate and therefore destroyed after it, so the delegate lives wholly
    // within these defaults.
    TestDefaults defaults;
    AppDelegate delegate;
    const QString photo = ImageFixtures::jpeg(m_folder.path(), "photo.jpg", 8, 6);
    QFile text(m_folder.filePath("notes.txt"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.close();
    // mkdir() returns false for a folder that already exists; this works because the slot has no
    // data rows and runs once.
    QVERIFY(QDir(m_folder.path()).mkdir("album"));

    // Five URLs go in and three stay. The text file fails on its type, "missing.jpg" has a fitting
    // name but is not on disk, and the order of the rest is kept.
    delegate.queueInputURLs({QUrl::fromLocalFile(photo), QUrl::fromLocalFile(m_folder.filePath("notes.txt")),
        QUrl::fromLocalFile(m_folder.filePath("missing.jpg")),
        QUrl::fromLocalFile(m_folder.filePath("album")), QUrl::fromLocalFile(photo)});
    // A path twice in one request stays twice: the model's resolver takes it once.
    const QList<QUrl> expected {QUrl::fromLocalFile(photo), QUrl::fromLocalFile(m_folder.filePath("album")),
        QUrl::fromLocalFile(photo)};
    QCOMPARE(delegate.pendingInputURLs(), expected);
}

void TestCommandLine::queueTakesAPendingPathOnce()
{
    TestDefaults defaults;
    AppDelegate delegate;
    const QString photo = ImageFixtures::jpeg(m_folder.path(), "pending.jpg", 8, 6);
    const QString other = ImageFixtures::jpeg(m_folder.path(), "other.jpg", 8, 6);
    delegate.queueInputURLs({QUrl::fromLocalFile(photo)});
    // This request is compared with what already waits: the photo is pending from the first call,
    // so only the other file is added, behind it.
    delegate.queueInputURLs({QUrl::fromLocalFile(other), QUrl::fromLocalFile(photo)});
    const QList<QUrl> expected {QUrl::fromLocalFile(photo), QUrl::fromLocalFile(other)};
    QCOMPARE(delegate.pendingInputURLs(), expected);
}

void TestCommandLine::launchNudgesThePanelUnlessTheLoginItemStartedUs_data()
{
    // The expected value is true only when both inputs are true. The nudge itself comes in all
    // four rows; just its argument differs.
    QTest::addColumn<bool>("autostartOption");
    QTest::addColumn<bool>("launchAtLogin");
    QTest::addColumn<bool>("expectedAutoLaunch");
    QTest::newRow("login item with the setting on") << true << true << true;
    QTest::newRow("autostart option but the setting off") << true << false << false;
    QTest::newRow("user start with the setting on") << false << true << false;
    QTest::newRow("user start") << false << false << false;
}

void TestCommandLine::launchNudgesThePanelUnlessTheLoginItemStartedUs()
{
    QFETCH(bool, autostartOption);
    QFETCH(bool, launchAtLogin);
    QFETCH(bool, expectedAutoLaunch);
    QTemporaryDir config;
    // Set before the delegate exists, so that the login item's desktop file lands in this row's
    // own empty folder and not in the user's configuration.
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    TestDefaults defaults(QJsonObject {{"launchAtLogin", launchAtLogin}});
    AppDelegate delegate;
    delegate.setCreatesStatusBarController(false);
    // A list instead of a flag, so that the comparison also fails when the hook runs twice or not
    // at all.
    QList<bool> nudges;
    delegate.setStartupNudgeHook([&nudges](bool isAutoLaunchAtLogin) { nudges.append(isAutoLaunchAtLogin); });
    const QString photo = ImageFixtures::jpeg(m_folder.path(), "launch.jpg", 8, 6);
    bool processingSeen = false;
    // A small batch can begin and end between two polls, so the signal is latched here instead of
    // asking isProcessing() alone.
    connect(&delegate.model().batchQueue(), &BatchQueue::isProcessingChanged, this,
        [&processingSeen](bool processing) { processingSeen |= processing; });

    delegate.applicationDidFinishLaunching({QUrl::fromLocalFile(photo)}, autostartOption);
    QCOMPARE(nudges, QList<bool> {expectedAutoLaunch});
    QVERIFY(delegate.pendingInputURLs().isEmpty()); // handed to the model at once
    // The login item follows the setting on the next turn of the event loop.
    QTRY_COMPARE(QFile::exists(config.filePath("autostart/org.tessaline.Tessaline.desktop")), launchAtLogin);
    QTRY_VERIFY(processingSeen || QDir(m_folder.path()).entryList({"launch-border*"}).size() > 0);
    // Lets the batch finish before the delegate and the configuration folder are destroyed at the
    // end of the slot.
    QTRY_VERIFY_WITH_TIMEOUT(!delegate.model().batchQueue().isProcessing(), 20000);
    qunsetenv("XDG_CONFIG_HOME");
}

void TestCommandLine::commandLineFilesReachTheModelBeforeTheShellIsBuilt()
{
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    TestDefaults defaults(QJsonObject {});
    AppDelegate delegate;
    delegate.setCreatesStatusBarController(false);
    // The nudge comes right after the tray controller is built: by then the batch must be under way.
    QList<QUrl> pendingAtNudge {QUrl(QStringLiteral("file:///not-called"))};
    delegate.setStartupNudgeHook([&](bool) { pendingAtNudge = delegate.pendingInputURLs(); });
    const QString photo = ImageFixtures::jpeg(m_folder.path(), "first.jpg", 8, 6);

    delegate.applicationDidFinishLaunching({QUrl::fromLocalFile(photo)}, false);
    QVERIFY2(pendingAtNudge.isEmpty(), "the files still waited when the shell was built");
    // Each poll lists the folder again; the result appears beside the source under a name that
    // begins with "first-border".
    QTRY_VERIFY(QDir(m_folder.path()).entryList({"first-border*"}).size() > 0);
    QTRY_VERIFY_WITH_TIMEOUT(!delegate.model().batchQueue().isProcessing(), 20000);
    qunsetenv("XDG_CONFIG_HOME");
}

QTEST_MAIN(TestCommandLine)
#include "TestCommandLine.moc"
