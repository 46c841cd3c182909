/*
 * Checks the autostart entry that LaunchAtLoginManager writes and how BorderWorkflowModel reacts
 * when writing fails. For each test init() points XDG_CONFIG_HOME at a fresh temporary folder, so
 * the entry lands there and not in the user's real autostart folder. setEnabled() returns an error
 * or nothing, so a negated call in a check means success. Failures are brought about by a plain
 * file named "autostart", which stands where the folder has to be.
 */
#include "AppSettings.h"
#include "BorderWorkflowModel.h"
#include "L10n.h"
#include "LaunchAtLoginManager.h"
#include "TestDefaults.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

// The login item is an autostart entry in the user's configuration folder: written for the running
// executable, removed again, and its failures reach the status line with the switch put back.
class TestLaunchAtLogin : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void entryIsWrittenAndRemoved();
    void execLineKeepsThePathWhole_data();
    void execLineKeepsThePathWhole();
    void unwritableFolderIsAnError();
    void switchFlipsBackWhenTheEntryCannotBeWritten();
    void switchWritesTheEntry();
    void startupFailureKeepsTheSetting();

private:
    std::unique_ptr<QTemporaryDir> m_config;
};

void TestLaunchAtLogin::init()
{
    m_config = std::make_unique<QTemporaryDir>();
    // Must be set before anything asks for the entry's path, as entryPath() follows this variable.
    qputenv("XDG_CONFIG_HOME", m_config->path().toUtf8());
}

void TestLaunchAtLogin::cleanup()
{
    m_config.reset();
}

void TestLaunchAtLogin::entryIsWrittenAndRemoved()
{
    const QString path = m_config->filePath("autostart/org.tessaline.Tessaline.desktop");
    QCOMPARE(LaunchAtLoginManager::entryPath(), path);

    QVERIFY(!LaunchAtLoginManager::setEnabled(true));
    QVERIFY(QFile::exists(path));
    // Reading the entry as an INI file shows that the group header and "Type" can be parsed.
    QSettings entry(path, QSettings::IniFormat);
    entry.beginGroup("Desktop Entry");
    QCOMPARE(entry.value("Type").toString(), QStringLiteral("Application"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The Exec line is compared as raw text, because QSettings would take away quotes and escapes
    // while reading. The newlines around the expected text make sure that it is a whole line.
    const QString contents = QString::fromUtf8(file.readAll());
    QVERIFY2(contents.contains(
                 QStringLiteral("\nExec=\"%1\" --autostart\n").arg(QCoreApplication::applicationFilePath())),
        qPrintable(contents));

    // Writing again replaces the entry; turning it off removes it, and off stays off.
    QVERIFY(!LaunchAtLoginManager::setEnabled(true));
    QVERIFY(!LaunchAtLoginManager::setEnabled(false));
    QVERIFY(!QFile::exists(path));
    // The file is already gone here, and that must not be reported as an error.
    QVERIFY(!LaunchAtLoginManager::setEnabled(false));
}

// Two layers of escaping apply. Inside the quotes a double quote, dollar, backtick or backslash
// gets a backslash, and then the desktop file's own string rule doubles each backslash. So a quote
// is written with two backslashes before it, and a single backslash becomes two, then four. The
// expected texts here are C++ literals, which double them once more.
void TestLaunchAtLogin::execLineKeepsThePathWhole_data()
{
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain path") << "/usr/bin/tessaline"
                                << "\"/usr/bin/tessaline\" --autostart";
    QTest::newRow("space stays inside the quotes") << "/opt/My Apps/tessaline"
                                                   << "\"/opt/My Apps/tessaline\" --autostart";
    QTest::newRow("double quote escaped") << "/opt/a\"b/tessaline"
                                          << "\"/opt/a\\\\\"b/tessaline\" --autostart";
    QTest::newRow("dollar escaped") << "/opt/$HOME/tessaline"
                                    << "\"/opt/\\\\$HOME/tessaline\" --autostart";
    QTest::newRow("backtick escaped") << "/opt/a`b/tessaline"
                                      << "\"/opt/a\\\\`b/tessaline\" --autostart";
    QTest::newRow("backslash escaped twice over") << "/opt/a\\b/tessaline"
                                                  << "\"/opt/a\\\\\\\\b/tessaline\" --autostart";
    // In an Exec line "%f" stands for a file to open; "%%" is a plain percent sign.
    QTest::newRow("percent is no field code") << "/opt/100%f/tessaline"
                                              << "\"/opt/100%%f/tessaline\" --autostart";
    // Written as a backslash and an "n". A real line break would end the Exec line and leave the
    // rest of the path as a line of its own.
    QTest::newRow("newline cannot end the line") << "/opt/a\nb/tessaline"
                                                 << "\"/opt/a\\nb/tessaline\" --autostart";
}

void TestLaunchAtLogin::execLineKeepsThePathWhole()
{
    QFETCH(QString, executable);
    QFETCH(QString, expected);
    QCOMPARE(LaunchAtLoginManager::execLine(executable), expected);
}

void TestLaunchAtLogin::unwritableFolderIsAnError()
{
    // A file where the autostart folder should be: the entry cannot be written.
    QFile blocker(m_config->filePath("autostart"));
    // Opening for writing creates the empty file. Unlike a folder without write permission, this
    // obstacle also stops a user with root rights.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const auto error = LaunchAtLoginManager::setEnabled(true);
    QVERIFY(error);
    QCOMPARE(error->kind, LaunchAtLoginManager::Error::Kind::failed);
    QVERIFY(!error->detail.isEmpty());
}

void TestLaunchAtLogin::switchFlipsBackWhenTheEntryCannotBeWritten()
{
    // Created before the model, so the test's settings are in place when the model is built and
    // are still there when it is destroyed.
    TestDefaults defaults;
    BorderWorkflowModel model;
    QFile blocker(m_config->filePath("autostart"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    model.updateLaunchAtLogin(true);
    // The user asked for the switch to be on, but no entry exists, so the setting must tell the
    // real state again.
    QCOMPARE(model.settings().launchAtLogin(), false);
    // section() cuts the format before its "%1": a format "Failed: %1" would give "Failed: ". This
    // way the check does not depend on the wording of the reason.
    QVERIFY(
        model.statusText().startsWith(L10n::t(L10nKey::statusAutostartChangeFailedFmt).section("%1", 0, 0)));
    QVERIFY(
        model.statusText() != L10n::t(L10nKey::statusAutostartChangeFailedFmt)); // the reason is filled in
}

void TestLaunchAtLogin::switchWritesTheEntry()
{
    TestDefaults defaults;
    BorderWorkflowModel model;
    model.updateLaunchAtLogin(true);
    QCOMPARE(model.settings().launchAtLogin(), true);
    QCOMPARE(model.statusText(), L10n::t(L10nKey::statusAutostartEnabled));
    QVERIFY(QFile::exists(LaunchAtLoginManager::entryPath()));

    // Starts from the entry written above, so the file check at the end shows a real removal.
    model.updateLaunchAtLogin(false);
    QCOMPARE(model.settings().launchAtLogin(), false);
    QCOMPARE(model.statusText(), L10n::t(L10nKey::statusAutostartDisabled));
    QVERIFY(!QFile::exists(LaunchAtLoginManager::entryPath()));
}

void TestLaunchAtLogin::startupFailureKeepsTheSetting()
{
    // Starts with the setting already on, as after an earlier session.
    TestDefaults defaults(QJsonObject {{"launchAtLogin", true}});
    BorderWorkflowModel model;
    QVERIFY(model.settings().launchAtLogin());
    QFile blocker(m_config->filePath("autostart"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    // Here the user has not touched the switch. The failure is shown in the status line, but
    // unlike in updateLaunchAtLogin() the setting stays on, so the stored wish is not lost.
    model.applyLaunchAtLoginPreferenceOnStartup();
    QVERIFY(model.settings().launchAtLogin());
    QVERIFY(
        model.statusText().startsWith(L10n::t(L10nKey::statusAutostartInitFailedFmt).section("%1", 0, 0)));
}

QTEST_MAIN(TestLaunchAtLogin)
#include "TestLaunchAtLogin.moc"
