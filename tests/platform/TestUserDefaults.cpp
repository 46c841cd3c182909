/*
 * Checks the JSON settings store: typed reads, the delayed write to disk, and the start on a file
 * that cannot be used. Each case has a temporary folder of its own, so what the store finds there
 * is known. A set call changes the value in memory at once; the file follows by a background
 * write, by flush(), or at the latest in the destructor. A file with bad contents is renamed and
 * the store starts empty, while an entry that is not a regular file stays in place.
 */
#include "UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

class TestUserDefaults : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void valuesSurviveARestart();
    void typedReadsRejectOtherKinds_data();
    void typedReadsRejectOtherKinds();
    void fileIsPlainReadableJson();
    void changesReachTheDiskShortlyAfter();
    void changesDuringABackgroundWriteAreNotLost();
    void unreadableFileIsKeptAside_data();
    void unreadableFileIsKeptAside();
    void writesFromAnotherThreadArrive();
    void oddFileIsLeftAlone_data();
    void oddFileIsLeftAlone();
};

void TestUserDefaults::valuesSurviveARestart()
{
    QTemporaryDir folder;
    {
        UserDefaults defaults(folder.path());
        defaults.setBool(QStringLiteral("flag"), true);
        // This is 2^53 + 1; kept as a double it would come back as 9007199254740992.
        defaults.setInteger(QStringLiteral("count"), 9'007'199'254'740'993LL); // beyond a double's precision
        defaults.setReal(QStringLiteral("quality"), 0.95);
        defaults.setText(QStringLiteral("name"), QStringLiteral("Grüße"));
        // The length is given because the first byte is a NUL, where a C string would end. The
        // byte 0xff is not valid UTF-8, so the value cannot pass through JSON text unchanged.
        defaults.setBytes(QStringLiteral("blob"), QByteArray("\x00\xff[]", 4));
        // Set and then removed while the write may still be pending; the later change must win.
        defaults.setText(QStringLiteral("gone"), QStringLiteral("x"));
        defaults.remove(QStringLiteral("gone"));
    } // the destructor writes what is pending
    // The first store is gone, so what this one returns can only come from the file.
    UserDefaults reopened(folder.path());
    QCOMPARE(reopened.boolValue(QStringLiteral("flag")), true);
    QCOMPARE(reopened.integerValue(QStringLiteral("count")), 9'007'199'254'740'993LL);
    QCOMPARE(reopened.realValue(QStringLiteral("quality")), 0.95);
    QCOMPARE(reopened.textValue(QStringLiteral("name")), QStringLiteral("Grüße"));
    QCOMPARE(reopened.bytesValue(QStringLiteral("blob")), QByteArray("\x00\xff[]", 4));
    QVERIFY(!reopened.contains(QStringLiteral("gone")));
}

// Each row is a stored value with the reads that must accept it. A whole number serves as integer
// and as real, but a bool is no number and text is not converted.
void TestUserDefaults::typedReadsRejectOtherKinds_data()
{
    QTest::addColumn<QJsonValue>("stored");
    QTest::addColumn<bool>("isBool");
    QTest::addColumn<bool>("isInteger");
    QTest::addColumn<bool>("isReal");
    QTest::addColumn<bool>("isText");
    QTest::newRow("true") << QJsonValue(true) << true << false << false << false;
    QTest::newRow("whole number") << QJsonValue(40) << false << true << true << false;
    // JSON has one number type, so 40 and 40.0 must read alike.
    QTest::newRow("whole number written as 40.0") << QJsonValue(40.0) << false << true << true << false;
    QTest::newRow("fraction") << QJsonValue(12.5) << false << false << true << false;
    QTest::newRow("largest 64-bit integer")
        << QJsonValue(std::numeric_limits<qint64>::max()) << false << true << true << false;
    // 1e308 has no fraction, but a qint64 ends near 9.2e18, so only the real read may succeed.
    QTest::newRow("whole number past 64 bits") << QJsonValue(1e308) << false << false << true << false;
    QTest::newRow("number as text") << QJsonValue(QStringLiteral("40")) << false << false << false << true;
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << false << false << false << false;
    QTest::newRow("array") << QJsonValue(QJsonArray {1, 2}) << false << false << false << false;
}

void TestUserDefaults::typedReadsRejectOtherKinds()
{
    QFETCH(QJsonValue, stored);
    QFETCH(bool, isBool);
    QFETCH(bool, isInteger);
    QFETCH(bool, isReal);
    QFETCH(bool, isText);
    QTemporaryDir folder;
    UserDefaults defaults(folder.path());
    defaults.setObject(QStringLiteral("key"), stored);
    QCOMPARE(defaults.boolValue(QStringLiteral("key")).has_value(), isBool);
    QCOMPARE(defaults.integerValue(QStringLiteral("key")).has_value(), isInteger);
    QCOMPARE(defaults.realValue(QStringLiteral("key")).has_value(), isReal);
    QCOMPARE(defaults.textValue(QStringLiteral("key")).has_value(), isText);
    // No row stores bytes, so this read must refuse them all, even the text row.
    QVERIFY(!defaults.bytesValue(QStringLiteral("key")));
}

void TestUserDefaults::fileIsPlainReadableJson()
{
    QTemporaryDir folder;
    UserDefaults defaults(folder.path());
    defaults.setBool(QStringLiteral("shadowEnabled"), true);
    defaults.setInteger(QStringLiteral("primaryWidthPixel"), 40);
    // The largest unsigned 64-bit number. Neither a qint64 nor a double holds it exactly, so it is
    // stored as text.
    defaults.setText(QStringLiteral("randomizeBordersSeed"), QStringLiteral("18446744073709551615"));
    QVERIFY(defaults.flush());
    // flush() has returned true, so the file can be read while the store is still alive.
    QFile file(defaults.filePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
    QCOMPARE(object.value(QStringLiteral("shadowEnabled")), QJsonValue(true));
    QCOMPARE(object.value(QStringLiteral("primaryWidthPixel")), QJsonValue(40));
    QCOMPARE(object.value(QStringLiteral("randomizeBordersSeed")),
        QJsonValue(QStringLiteral("18446744073709551615")));
    // Only the file itself is left in the folder: the atomic write removed its temporary file.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
        QStringList {QStringLiteral("Tessaline.json")});
}

void TestUserDefaults::changesReachTheDiskShortlyAfter()
{
    QTemporaryDir folder;
    UserDefaults defaults(folder.path());
    defaults.setBool(QStringLiteral("flag"), true);
    // The set call returns before the file exists. QTRY then keeps the event loop running while it
    // waits up to 3 s for the delayed write.
    QVERIFY(!QFile::exists(defaults.filePath()));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(defaults.filePath()), 3000);
}

void TestUserDefaults::changesDuringABackgroundWriteAreNotLost()
{
    QTemporaryDir folder;
    // Held by pointer, so the store can be destroyed before the file is read again.
    auto defaults = std::make_unique<UserDefaults>(folder.path());
    defaults->setInteger(QStringLiteral("width"), 1);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(defaults->filePath()), 3000);
    // Changes keep coming while the writer thread may still be busy with the last write; the
    // store's going writes whatever is still pending.
    for (int width = 2; width <= 50; ++width)
        defaults->setInteger(QStringLiteral("width"), width);
    // The destructor has to write 50 after any write still running; if an older one landed last,
    // the reread would give a smaller width.
    defaults.reset();
    UserDefaults reread(folder.path());
    QCOMPARE(reread.integerValue(QStringLiteral("width")), 50);
}

// message is a regular expression that follows the [Load] tag of the warning, so literal dots and
// brackets in it are escaped.
void TestUserDefaults::unreadableFileIsKeptAside_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("message");
    QTest::newRow("cut short") << QByteArray("{\"primaryWidthPixel\": 40,")
                               << "is not valid JSON \\(.+ at offset \\d+\\); starting from the defaults and "
                                  "keeping it as .+Tessaline\\.json\\.unreadable-\\d{8}-\\d{6}$";
    // The largest double is about 1.8e308. One such number spoils the whole file, although the key
    // before it is fine.
    QTest::newRow("a number past the range of a double")
        << QByteArray("{\"primaryWidthPixel\": 40, \"primaryWidthPercent\": 1e400}")
        << "is not valid JSON \\(.+\\); starting from the defaults";
    // Valid JSON, so there is no parse error to name.
    QTest::newRow("an array")
        << QByteArray("[{\"primaryWidthPixel\": 40}]")
        << "Tessaline\\.json holds a JSON array, not an object; starting from the defaults";
    // 9 MiB of padding takes the file past the limit. It is valid JSON otherwise, so size alone is
    // the reason to refuse it.
    QTest::newRow("larger than any file the store writes")
        << "{\"primaryWidthPixel\": 40, \"padding\": \"" + QByteArray(9 * 1024 * 1024, 'x') + "\"}"
        << "is larger than 8 MiB; starting from the defaults";
}

void TestUserDefaults::unreadableFileIsKeptAside()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, message);
    QTemporaryDir folder;
    QFile broken(QDir(folder.path()).filePath(QStringLiteral("Tessaline.json")));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write(contents);
    // Closing flushes the contents, so the store finds the whole file.
    broken.close();

    // This stands before the constructor because loading prints the warning. The test also fails
    // if no message matches.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^\\[Load\\] .*") + message));
    UserDefaults defaults(folder.path());
    // The key is in the contents of every row, so its absence shows that nothing was taken over,
    // not even the part before the error.
    QVERIFY(!defaults.contains(QStringLiteral("primaryWidthPixel")));
    const QStringList kept
        = QDir(folder.path()).entryList({QStringLiteral("Tessaline.json.unreadable-*")}, QDir::Files);
    QCOMPARE(kept.size(), 1);
    QFile keptFile(QDir(folder.path()).filePath(kept.first()));
    QVERIFY(keptFile.open(QIODevice::ReadOnly));
    QCOMPARE(keptFile.readAll(), contents);
}

void TestUserDefaults::writesFromAnotherThreadArrive()
{
    QTemporaryDir folder;
    UserDefaults defaults(folder.path());
    // i % 10 spreads the writes over k0 to k9, so k9 gets 9, 19 and so on, and 199 last.
    QThread* worker = QThread::create([&defaults] {
        for (int i = 0; i < 200; ++i)
            defaults.setInteger(QStringLiteral("k%1").arg(i % 10), i);
    });
    worker->start();
    QVERIFY(worker->wait(5000));
    delete worker;
    // The worker has finished, so its last value must be visible to this thread at once, without
    // waiting for the disk.
    QCOMPARE(defaults.integerValue(QStringLiteral("k9")), 199);
    // The worker ran no event loop, so the delayed write cannot depend on a timer living in that
    // thread.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(defaults.filePath()), 3000);
}

void TestUserDefaults::oddFileIsLeftAlone_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO nobody writes") << "fifo";
    QTest::newRow("link to /dev/zero") << "zero";
}

void TestUserDefaults::oddFileIsLeftAlone()
{
    QFETCH(QString, kind);
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("Tessaline.json"));
    const QByteArray name = QFile::encodeName(path);
    if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
    else
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));

    QTest::ignoreMessage(QtWarningMsg,
        QRegularExpression(QStringLiteral("^\\[Load\\] .*Tessaline\\.json is not a regular file; starting "
                                          "from the defaults, leaving it as it is")));
    // Made on a thread of its own, so a reader that waits on the FIFO fails the test instead of
    // hanging it.
    struct Made
    {
        std::unique_ptr<UserDefaults> defaults;
        // Set after defaults is filled, so a thread that sees true also sees the finished store.
        std::atomic<bool> done {false};
    };
    // Shared ownership, because the detached thread may outlive this function when the wait fails.
    // The lambda gets its own copy of the folder path for the same reason.
    const auto made = std::make_shared<Made>();
    std::thread([made, folder = folder.path()] {
        made->defaults = std::make_unique<UserDefaults>(folder);
        made->done = true;
    }).detach();
    // After 20 s, opening the FIFO for writing and closing it again gives a waiting reader its end
    // of file, so the detached thread can go on. O_NONBLOCK keeps this open from waiting in turn.
    if (!QTest::qWaitFor([&made] { return made->done.load(); }, 20000)) {
        ::close(::open(name.constData(), O_WRONLY | O_NONBLOCK));
        QFAIL("the settings file is waited on");
    }
    UserDefaults& defaults = *made->defaults;
    QVERIFY(!defaults.contains(QStringLiteral("primaryWidthPixel")));
    defaults.setObject(QStringLiteral("primaryWidthPixel"), 60);
    QCOMPARE(defaults.integerValue(QStringLiteral("primaryWidthPixel")), 60);
    // The new value is readable from memory, but flush() must report that it did not reach the
    // disk.
    QVERIFY(!defaults.flush());
    // The destructor writes what is pending, so it has to run before the folder is checked for
    // changes.
    made->defaults.reset();

    // Neither moved aside nor replaced.
    QCOMPARE(
        QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
        QStringList {QStringLiteral("Tessaline.json")});
    struct stat info = {};
    // lstat() looks at the entry itself and does not follow a link, nor does it open the FIFO,
    // which could wait.
    QCOMPARE(::lstat(name.constData(), &info), 0);
    if (kind == QLatin1String("fifo"))
        QVERIFY(S_ISFIFO(info.st_mode));
    else
        QCOMPARE(QFile::symLinkTarget(path), QStringLiteral("/dev/zero"));
}

QTEST_GUILESS_MAIN(TestUserDefaults)
#include "TestUserDefaults.moc"
