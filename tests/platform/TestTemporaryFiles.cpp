/*
 * Checks the private temporary folder: who may enter it, how its entries are named and when they
 * are removed. The folder's path is state shared by the whole process, so init() sets it anew
 * before each case. It names a place in a new root where nothing exists yet, which lets a case put
 * an open folder or a link there first.
 */
#include "TemporaryFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sys/stat.h>
#include <utime.h>

namespace {

// Keeps the permission bits alone, so folders and files compare alike. info starts zeroed, so a
// path that stat() cannot find gives 0.
int modeOf(const QString& path)
{
    struct stat info
    {
    };
    stat(QFile::encodeName(path).constData(), &info);
    return int(info.st_mode & 0777);
}

// Moves both the access and the modification time back, so a case need not wait for a file to grow
// old.
void age(const QString& path, int seconds)
{
    struct utimbuf times
    {
    };
    times.actime = times.modtime = time(nullptr) - seconds;
    utime(QFile::encodeName(path).constData(), &times);
}

} // namespace

class TestTemporaryFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        QVERIFY(m_root->isValid());
        m_folder = m_root->path() + QStringLiteral("/private");
        TemporaryFiles::setDirectoryForTesting(m_folder);
    }
    void cleanup() { TemporaryFiles::setDirectoryForTesting({}); }

    void folderIsCreatedForTheOwnerOnly()
    {
        QCOMPARE(TemporaryFiles::directory(), m_folder);
        QCOMPARE(modeOf(m_folder), 0700);
    }

    void aFolderOpenToOthersIsClosedBeforeUse()
    {
        QVERIFY(QDir().mkdir(m_folder));
        // The umask can take bits away from mkdir() but not from chmod(), so the folder is surely
        // open to everyone here.
        chmod(QFile::encodeName(m_folder).constData(), 0777);
        QCOMPARE(TemporaryFiles::directory(), m_folder);
        QCOMPARE(modeOf(m_folder), 0700);
    }

    void aSymbolicLinkInPlaceOfTheFolderIsRefused()
    {
        // The link leads to a folder that exists, so a check that follows links would accept it.
        // Refusal shows as an empty path from both calls.
        QVERIFY(QFile::link(m_root->path(), m_folder));
        QVERIFY(TemporaryFiles::directory().isEmpty());
        QVERIFY(TemporaryFiles::makeFilePath(QStringLiteral("Tessaline-Share-"), QStringLiteral("jpg"))
                    .isEmpty());
    }

    void namesCarryThePrefixAndAnUpperCaseUuid()
    {
        const QString path
            = TemporaryFiles::makeFilePath(QStringLiteral("Tessaline-QuickLook-"), QStringLiteral("jpg"));
        const QString name = QFileInfo(path).fileName();
        QVERIFY(name.startsWith(QStringLiteral("Tessaline-QuickLook-")));
        QVERIFY(name.endsWith(QStringLiteral(".jpg")));
        // The prefix is 20 characters long and a UUID with its dashes 36, so this cuts out the
        // part between the prefix and the extension.
        const QString uuid = name.mid(20, 36);
        QCOMPARE(uuid, uuid.toUpper());
        QCOMPARE(uuid.count(QLatin1Char('-')), 4);
        QVERIFY(path
            != TemporaryFiles::makeFilePath(QStringLiteral("Tessaline-QuickLook-"), QStringLiteral("jpg")));

        const QString folder = TemporaryFiles::makeDirectory(QStringLiteral("Tessaline-Clipboard-Export-"));
        QVERIFY(QFileInfo(folder).isDir());
        QCOMPARE(modeOf(folder), 0700);
    }

    void writtenFilesAreRestrictedToTheOwner()
    {
        const QString path
            = TemporaryFiles::makeFilePath(QStringLiteral("Tessaline-Share-"), QStringLiteral("png"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
        file.close();
        // Opens the file to other readers first, so the 0600 below can only come from
        // restrictToOwner().
        chmod(QFile::encodeName(path).constData(), 0644);
        QVERIFY(TemporaryFiles::restrictToOwner(path));
        QCOMPARE(modeOf(path), 0600);
    }

    void leftoversOlderThanADayAreRemoved()
    {
        const QString oldFile
            = TemporaryFiles::makeFilePath(QStringLiteral("Tessaline-Share-"), QStringLiteral("jpg"));
        const QString freshFile
            = TemporaryFiles::makeFilePath(QStringLiteral("Tessaline-Share-"), QStringLiteral("jpg"));
        const QString oldFolder
            = TemporaryFiles::makeDirectory(QStringLiteral("Tessaline-Clipboard-Export-"));
        // Opening for writing makes sure that the files exist. The one inside oldFolder means that
        // removing an empty folder would not be enough.
        for (const QString& path : {oldFile, freshFile, oldFolder + QStringLiteral("/a.png")}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // 25 hours is one more than the day allowed. oldFolder is aged after a.png is made in it,
        // because a new entry sets the folder's modification time to now.
        age(oldFile, 25 * 3600);
        age(oldFolder, 25 * 3600);
        TemporaryFiles::removeStaleEntries();
        QVERIFY(!QFileInfo::exists(oldFile));
        QVERIFY(!QFileInfo::exists(oldFolder));
        QVERIFY(QFileInfo::exists(freshFile));
    }

private:
    std::unique_ptr<QTemporaryDir> m_root;
    QString m_folder;
};

QTEST_GUILESS_MAIN(TestTemporaryFiles)
#include "TestTemporaryFiles.moc"
