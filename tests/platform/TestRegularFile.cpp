/*
 * Runs RegularFile::read() with a 16-byte limit, and isRegular() beside it, over a folder of
 * files, links, a FIFO and a directory. initTestCase() builds the folder once and the data rows
 * name its entries, so a new row needs its entry made there first, unless it is meant to be
 * missing. The rows only read, so they can share the folder.
 */
#include "RegularFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// Outside files are read only when they are regular files, and never beyond the limit asked for.
class TestRegularFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void readsOnlyRegularFilesUpToTheLimit_data();
    void readsOnlyRegularFilesUpToTheLimit();

private:
    QString path(const QString& name) const { return m_root.filePath(name); }
    void write(const QString& name, const QByteArray& bytes);

    QTemporaryDir m_root;
};

// The check macros return from this helper alone: after a failure the test is marked as failed,
// but initTestCase() goes on. The bytes are flushed when file goes out of scope.
void TestRegularFile::write(const QString& name, const QByteArray& bytes)
{
    QFile file(path(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

void TestRegularFile::initTestCase()
{
    QVERIFY(m_root.isValid());
    write("empty", {});
    write("short", "abc");
    // 16 bytes equal the limit and 17 pass it by one, to tell a file that just fits from one that
    // is cut.
    write("exact", QByteArray(16, 'e'));
    write("long", QByteArray(17, 'l'));
    QVERIFY(QFile::link(path("short"), path("link-to-short")));
    // Nobody opens its other end: an open for reading would wait for good.
    QCOMPARE(::mkfifo(QFile::encodeName(path("fifo")).constData(), 0600), 0);
    QVERIFY(QFile::link(path("fifo"), path("link-to-fifo")));
    // Reading /dev/zero never comes to an end, so a reader that looks for the end would not stop.
    QVERIFY(QFile::link("/dev/zero", path("zero")));
    QVERIFY(QDir(m_root.path()).mkdir("folder"));
    // The target is never created, so following this link finds nothing.
    QVERIFY(QFile::link(path("nowhere"), path("broken")));
}

void TestRegularFile::readsOnlyRegularFilesUpToTheLimit_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<RegularFile::Status>("status");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("truncated");

    using Status = RegularFile::Status;
    QTest::newRow("empty") << "empty" << Status::read << QByteArray() << false;
    QTest::newRow("short") << "short" << Status::read << QByteArray("abc") << false;
    QTest::newRow("exactly the limit") << "exact" << Status::read << QByteArray(16, 'e') << false;
    // Of the 17 bytes stored the first 16 come back, and truncated tells that there was more.
    QTest::newRow("one byte over") << "long" << Status::read << QByteArray(16, 'l') << true;
    QTest::newRow("link to a file") << "link-to-short" << Status::read << QByteArray("abc") << false;
    QTest::newRow("FIFO") << "fifo" << Status::notRegular << QByteArray() << false;
    QTest::newRow("link to a FIFO") << "link-to-fifo" << Status::notRegular << QByteArray() << false;
    QTest::newRow("link to /dev/zero") << "zero" << Status::notRegular << QByteArray() << false;
    QTest::newRow("folder") << "folder" << Status::notRegular << QByteArray() << false;
    QTest::newRow("missing") << "missing" << Status::missing << QByteArray() << false;
    QTest::newRow("broken link") << "broken" << Status::missing << QByteArray() << false;
    // The system would read the name only up to the NUL, and so open another file than the one named.
    QTest::newRow("name with a NUL after a file's name")
        << (QStringLiteral("short") + QChar(0) + QStringLiteral("x.png")) << Status::missing << QByteArray()
        << false;
}

void TestRegularFile::readsOnlyRegularFilesUpToTheLimit()
{
    QFETCH(QString, name);
    QFETCH(RegularFile::Status, status);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, truncated);
    const RegularFile::Contents contents = RegularFile::read(path(name), 16);
    QCOMPARE(contents.status, status);
    QCOMPARE(contents.bytes, bytes);
    QCOMPARE(contents.truncated, truncated);
    // isRegular() must agree with read(): true where the content was read, even if cut, and false
    // for both notRegular and missing.
    QCOMPARE(RegularFile::isRegular(path(name)), status == RegularFile::Status::read);
}

QTEST_GUILESS_MAIN(TestRegularFile)
#include "TestRegularFile.moc"
