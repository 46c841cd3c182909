/*
 * Checks how the model's output actions send the previewed picture on: to the printer, to the
 * share menu or to a mail program. A test first calls showPreview, since without a picture the
 * actions only set a status text, then starts an action and follows it through the posted
 * notifications, the status text and the copy in the temporary folder. DesktopCalls records what
 * would have reached the desktop, and the presenter set in init keeps the menu's file and bridge,
 * so a test can answer when it likes. Delays run on the fixture's virtual clock, while renders and
 * exports take real time.
 */
#include "AppSettings.h"
#include "BorderWorkflowModel.h"
#include "FakeSystemAppearance.h"
#include "ImageFixtures.h"
#include "L10n.h"
#include "LivePreview.h"
#include "ModelTestFixture.h"
#include "NotificationHub.h"
#include "NotificationNames.h"
#include "OutputActions.h"
#include "ProcessorError.h"
#include "SharePicker.h"
#include "SharePickerDelegateBridge.h"
#include "ShareServices.h"
#include "TemporaryFiles.h"
#include "TestDefaults.h"
#include "VirtualClock.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QWidget>

#include <atomic>

namespace {

// Real milliseconds, for work that advancing m_clock does not speed up.
constexpr int renderTimeout = 20000;

// What the share menu would have done on the desktop.
struct DesktopCalls
{
    // programs and arguments grow together: arguments.at(i) belongs to programs.at(i).
    QStringList programs;
    QList<QStringList> arguments;
    QList<QUrl> openedUrls;
    QStringList shownItems;
    // What the fake file manager reports back; false leads to the fallback that opens the folder.
    bool fileManagerAnswers = true;
    bool hasXdgEmail = true;

    // The functions hold a pointer to this object, so it must outlive their use and stay at its
    // address. They read the two flags when called, not when the environment is built.
    ShareServices::Environment environment()
    {
        ShareServices::Environment desktop;
        desktop.startProgram = [this](const QString& program, const QStringList& args) {
            programs.append(program);
            arguments.append(args);
            return true;
        };
        // An empty path says that the program is not installed. Otherwise "xdg-email" is found as
        // "/usr/bin/xdg-email".
        desktop.findProgram = [this](const QString& program) {
            return hasXdgEmail ? QStringLiteral("/usr/bin/") + program : QString();
        };
        desktop.openUrl = [this](const QUrl& url) {
            openedUrls.append(url);
            return true;
        };
        // Answers before it returns, so a caller has the result as soon as the call is over.
        desktop.showItems = [this](const QString& uri, std::function<void(bool)> done) {
            shownItems.append(uri);
            done(fileManagerAnswers);
        };
        return desktop;
    }
};

// Takes the first argument of each recorded signal, the notification's name, in the order of
// posting, so that a whole sequence can be compared at once.
QStringList postedNames(const QSignalSpy& spy)
{
    QStringList names;
    for (const QList<QVariant>& call : spy)
        names.append(call.first().toString());
    return names;
}

} // namespace

class TestOutputActions : public QObject, public ModelTestFixture
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void printTargetRect_data();
    void printTargetRect();
    void printJobTitle_data();
    void printJobTitle();
    void withoutPreviewNothingIsSent_data();
    void withoutPreviewNothingIsSent();
    void printsThePictureOfTheRequestAfterThePanelCloses();
    void sharePickerHoldsTheLockUntilAnswered_data();
    void sharePickerHoldsTheLockUntilAnswered();
    void safetyReleaseFreesAnUnansweredPicker();
    void answerBeforeTheSafetyReleaseWins();
    void withoutAnchorTheCopyOpensInTheDefaultApplication();
    void exportFailureIsReported();
    void copyKeepsTheSourceExtension_data();
    void copyKeepsTheSourceExtension();
    void mailAttachesTheCopy_data();
    void mailAttachesTheCopy();
    void unavailableServiceFallsBackToThePicker_data();
    void unavailableServiceFallsBackToThePicker();
    void bridgeAnswersOnce_data();
    void bridgeAnswersOnce();
    void menuReportsChoiceAndDismissal_data();
    void menuReportsChoiceAndDismissal();
    void fileManagerFallsBackToTheFolder();
    void quittingDropsQueuedCopies();

private:
    void showPreview();
    void finishBackgroundWork();
    // The copies the model made, by prefix.
    QStringList copies(const QString& prefix) const;

    // Receives the copies made for sharing, in place of the system's temporary folder.
    std::unique_ptr<QTemporaryDir> m_temporary;
    std::unique_ptr<QWidget> m_anchorWidget;
    DesktopCalls m_desktop;
    // What the share menu was asked to show.
    QStringList m_pickerFiles;
    // A share of the bridge given to the latest menu. A test that still needs an earlier bridge
    // has to copy this pointer before the next menu opens.
    std::shared_ptr<SharePickerDelegateBridge> m_pickerBridge;
    // Read each time the model asks for an anchor, so a test can switch it off after init.
    bool m_anchorAvailable = true;
};

void TestOutputActions::init()
{
    // The share action's diagnostics would drown the test's own output.
    QLoggingCategory::setFilterRules(QStringLiteral("tessaline.share=false"));
    setUpModelTest();
    m_temporary = std::make_unique<QTemporaryDir>();
    // The folder and the desktop functions are in place before the model is made, so nothing it
    // does can reach the real ones.
    TemporaryFiles::setDirectoryForTesting(m_temporary->path());
    // Assigned in place: the records and flags start afresh while the address that the
    // environment's functions hold stays the same.
    m_desktop = DesktopCalls();
    ShareServices::setEnvironmentForTesting(m_desktop.environment());
    m_photo = photoFixture("photo.jpg", 600, 400);
    makePixelModel();
    m_anchorWidget = std::make_unique<QWidget>();
    m_anchorAvailable = true;
    m_pickerFiles.clear();
    m_pickerBridge.reset();
    // Without a value the model has no place for a menu and opens the copy in the default
    // application instead.
    m_model->outputActions().setSharePickerAnchorProvider(
        [this]() -> std::optional<OutputActions::SharePickerAnchor> {
            if (!m_anchorAvailable)
                return std::nullopt;
            return OutputActions::SharePickerAnchor {m_anchorWidget.get(), QRect(10, 10, 40, 20)};
        });
    m_model->outputActions().setSharePickerPresenter(
        [this](const QString& file, const OutputActions::SharePickerAnchor& anchor,
            std::shared_ptr<SharePickerDelegateBridge> bridge) {
            // A failed comparison returns from this function, so the file is not recorded and the
            // test's wait for a menu fails as well.
            QCOMPARE(anchor.widget, m_anchorWidget.get());
            m_pickerFiles.append(file);
            m_pickerBridge = std::move(bridge);
        });
}

// Background work ends while the model and the fakes still exist. The model goes before the anchor
// widget that its provider points to, and the real desktop and temporary folder are put back only
// after the model is gone.
void TestOutputActions::cleanup()
{
    finishBackgroundWork();
    m_pickerBridge.reset();
    m_model.reset();
    QCoreApplication::processEvents();
    m_anchorWidget.reset();
    ShareServices::setEnvironmentForTesting(std::nullopt);
    TemporaryFiles::setDirectoryForTesting({});
    m_temporary.reset();
    tearDownModelTest();
}

void TestOutputActions::finishBackgroundWork()
{
    // Cleanup also runs after the quitting test, which has already destroyed the model.
    if (m_model)
        m_model->livePreview().waitForPreviewRenders();
    // Two turns, because an event handled in the first may post another, which the second then
    // delivers.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// Leaves the model with a picture on screen, as the actions need. The refresh waits on the virtual
// clock, so time is advanced by 0.2 seconds to start it; the render itself is then awaited in real
// time.
void TestOutputActions::showPreview()
{
    m_model->livePreview().setPreviewSourceURL(m_photo);
    m_model->livePreview().schedulePreviewRefresh(false);
    m_clock.advanceSeconds(0.2);
    QTRY_VERIFY_WITH_TIMEOUT(!m_model->livePreview().previewBorderedImage().isNull(), renderTimeout);
}

// Matches by the start of the name whatever the suffix, so an empty list also rules out a
// half-written file.
QStringList TestOutputActions::copies(const QString& prefix) const
{
    return QDir(m_temporary->path()).entryList({prefix + QLatin1Char('*')}, QDir::Files);
}

void TestOutputActions::printTargetRect_data()
{
    QTest::addColumn<QSizeF>("image");
    QTest::addColumn<QRectF>("printable");
    QTest::addColumn<QRectF>("expected");
    const QRectF a4(0, 0, 595, 842);
    // The smaller of the two scales counts: 595/2000 = 0.2975 against 842/1000 = 0.842. The
    // picture becomes 595 by 297.5, and (842 - 297.5) / 2 leaves 272.25 above it.
    QTest::newRow("wide picture fills the width, centred vertically")
        << QSizeF(2000, 1000) << a4 << QRectF(0, 272.25, 595, 297.5);
    // Here the height limits: 842/4000 = 0.2105 gives a width of 210.5, and (595 - 210.5) / 2 =
    // 192.25 on each side.
    QTest::newRow("tall picture fills the height, centred horizontally")
        << QSizeF(1000, 4000) << a4 << QRectF(192.25, 0, 210.5, 842);
    // The scale stops at 1, so a small picture is not enlarged: (595 - 100) / 2 = 247.5 and (842 -
    // 50) / 2 = 396.
    QTest::newRow("small picture keeps its size, centred")
        << QSizeF(100, 50) << a4 << QRectF(247.5, 396, 100, 50);
    // A size of zero would leave no scale to compute, so the target is a 1 by 1 square in the
    // centre: (595 - 1) / 2 = 297 and (842 - 1) / 2 = 420.5.
    QTest::newRow("empty picture is one point") << QSizeF(0, 0) << a4 << QRectF(297, 420.5, 1, 1);
    // The area's own origin is added: a scale of 0.1 gives 100 by 100, placed at 20 + (200 - 100)
    // / 2 = 70 across and at 30 down.
    QTest::newRow("offset printable area")
        << QSizeF(1000, 1000) << QRectF(20, 30, 200, 100) << QRectF(70, 30, 100, 100);
}

void TestOutputActions::printTargetRect()
{
    QFETCH(QSizeF, image);
    QFETCH(QRectF, printable);
    QFETCH(QRectF, expected);
    const QRectF target = OutputActions::printTargetRect(image, printable);
    QCOMPARE(target, expected);
    // Holds for each row whatever its expected value: the picture may touch the edge of the
    // printable area but not cross it.
    QVERIFY(printable.contains(target));
}

void TestOutputActions::printJobTitle_data()
{
    QTest::addColumn<QString>("sourceName");
    QTest::addColumn<QString>("expected");
    QTest::newRow("named source") << QStringLiteral("photo.jpg")
                                  << QStringLiteral("Tessaline \u2013 photo.jpg");
    // Without a name the dash is dropped too, so the title does not end in a separator.
    QTest::newRow("unnamed source is the application alone") << QString() << QStringLiteral("Tessaline");
}

void TestOutputActions::printJobTitle()
{
    QFETCH(QString, sourceName);
    QTEST(OutputActions::printJobTitle(sourceName), "expected");
}

void TestOutputActions::withoutPreviewNothingIsSent_data()
{
    // 0 prints, 1 opens the share menu and 2 mails; the test's if chain depends on these numbers.
    QTest::addColumn<int>("action");
    QTest::addColumn<bool>("sourceOnly"); // a source but no picture on screen
    QTest::newRow("print") << 0 << false;
    QTest::newRow("share menu") << 1 << false;
    QTest::newRow("share menu, source without picture") << 1 << true;
    QTest::newRow("mail") << 2 << false;
    QTest::newRow("mail, source without picture") << 2 << true;
}

void TestOutputActions::withoutPreviewNothingIsSent()
{
    QFETCH(int, action);
    QFETCH(bool, sourceOnly);
    // Only the source is set and no refresh is scheduled, so there is a file to export but no
    // picture on screen, and that must be refused as well.
    if (sourceOnly)
        m_model->livePreview().setPreviewSourceURL(m_photo);
    bool dialogShown = false;
    m_model->outputActions().setPrintPresenter([&](const QImage&, const QString&) { dialogShown = true; });
    QSignalSpy posts(&NotificationHub::shared(), &NotificationHub::posted);
    if (action == 0)
        m_model->outputActions().printCurrentPreviewImage();
    else if (action == 1)
        m_model->outputActions().openShareMenuForCurrentPreviewImage();
    else
        m_model->outputActions().sharePreviewImage(OutputActions::SharingServiceName::mail);
    QCOMPARE(m_model->statusText(), L10n::t(L10nKey::noPreviewSelected));
    // Longer than the short delays that the print and mail tests below measure, so a step that was
    // wrongly put off would show up in the checks.
    m_clock.advanceSeconds(1);
    finishBackgroundWork();
    QVERIFY(posts.isEmpty());
    QVERIFY(!dialogShown);
    QVERIFY(m_pickerFiles.isEmpty());
    // The whole folder is checked, not one prefix, so a copy under any name fails the row.
    QVERIFY(QDir(m_temporary->path()).isEmpty());
}

void TestOutputActions::printsThePictureOfTheRequestAfterThePanelCloses()
{
    showPreview();
    // Kept from before the request, to be compared with what the print presenter receives after
    // the delay.
    const QImage requested = m_model->livePreview().previewBorderedImage();
    QVERIFY(!requested.isNull());
    QStringList jobTitles;
    QImage printed;
    m_model->outputActions().setPrintPresenter([&](const QImage& image, const QString& jobTitle) {
        jobTitles.append(jobTitle);
        printed = image;
    });
    QSignalSpy posts(&NotificationHub::shared(), &NotificationHub::posted);
    m_model->outputActions().printCurrentPreviewImage();
    // The request to close is posted within the call, before any virtual time has passed.
    QCOMPARE(postedNames(posts), QStringList {QLatin1String(Notifications::requestClosePopover)});
    // The presenter has to run between 0.07 and 0.09 virtual seconds after the request: not yet at
    // the first step, but by the end of the second.
    m_clock.advanceSeconds(0.07);
    QVERIFY(jobTitles.isEmpty()); // the panel gets out of the way first
    m_clock.advanceSeconds(0.02);
    QCOMPARE(jobTitles, QStringList {QStringLiteral("Tessaline")});
    QCOMPARE(printed, requested);
}

// The answer resumes auto-close in each row. A request to close follows only when a service was
// chosen and the setting is on, and it comes after the resumption.
void TestOutputActions::sharePickerHoldsTheLockUntilAnswered_data()
{
    QTest::addColumn<bool>("chosen");
    QTest::addColumn<bool>("autoClose");
    QTest::addColumn<QStringList>("afterAnswer");
    const QString resume = QLatin1String(Notifications::resumePopoverAutoClose);
    const QString close = QLatin1String(Notifications::requestClosePopover);
    QTest::newRow("service chosen, panel closes") << true << true << QStringList {resume, close};
    QTest::newRow("service chosen, auto-close off") << true << false << QStringList {resume};
    QTest::newRow("dismissed") << false << true << QStringList {resume};
}

void TestOutputActions::sharePickerHoldsTheLockUntilAnswered()
{
    QFETCH(bool, chosen);
    QFETCH(bool, autoClose);
    m_model->settings().setAutoCloseEnabled(autoClose);
    showPreview();
    QSignalSpy posts(&NotificationHub::shared(), &NotificationHub::posted);
    m_model->outputActions().openShareMenuForCurrentPreviewImage();
    // The suspension and the processing text are there as soon as the call returns, while the copy
    // is still to be made.
    QCOMPARE(postedNames(posts), QStringList {QLatin1String(Notifications::suspendPopoverAutoClose)});
    QCOMPARE(m_model->statusText(), L10n::t(L10nKey::statusProcessingFmt).arg(1));
    QTRY_COMPARE_WITH_TIMEOUT(m_pickerFiles.size(), 1, renderTimeout);
    QCOMPARE(m_model->statusText(), L10n::t(L10nKey::statusReady));
    const QFileInfo copy(m_pickerFiles.first());
    QVERIFY(copy.fileName().startsWith(QLatin1String("Tessaline-Preview-")));
    QCOMPARE(copy.suffix(), QStringLiteral("jpg"));
    QCOMPARE(copy.absolutePath(), QDir(m_temporary->path()).absolutePath());
    QVERIFY(copy.size() > 0);
    // Masked with the read flags of group and others, the permissions leave nothing: only the
    // owner may read the copy.
    QCOMPARE(
        copy.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    // The delegate is the visible sign of the lock: while it is set, another request for the menu
    // is refused.
    QVERIFY(m_model->outputActions().activeSharePickerDelegate());

    // The lock refuses a second request without a word.
    m_model->setStatusText(QStringLiteral("unchanged"));
    // Drops the suspension recorded earlier, so that the refused request has to leave the list
    // empty.
    posts.clear();
    m_model->outputActions().openShareMenuForCurrentPreviewImage();
    finishBackgroundWork();
    QCOMPARE(m_model->statusText(), QStringLiteral("unchanged"));
    QVERIFY(posts.isEmpty());
    QCOMPARE(m_pickerFiles.size(), 1);

    // Answers in the menu's place through the bridge that the presenter kept.
    m_pickerBridge->sharingServicePickerDidChoose(chosen);
    QVERIFY(
        m_model->outputActions().activeSharePickerDelegate()); // released on the next turn of the event loop
    QCoreApplication::processEvents();
    QVERIFY(!m_model->outputActions().activeSharePickerDelegate());
    QTEST(postedNames(posts), "afterAnswer");

    // Free again.
    m_model->outputActions().openShareMenuForCurrentPreviewImage();
    // A second file proves that the lock was released and not merely hidden: the request goes
    // through to a new menu.
    QTRY_COMPARE_WITH_TIMEOUT(m_pickerFiles.size(), 2, renderTimeout);
}

void TestOutputActions::safetyReleaseFreesAnUnansweredPicker()
{
    showPreview();
    m_model->outputActions().openShareMenuForCurrentPreviewImage();
    QTRY_COMPARE_WITH_TIMEOUT(m_pickerFiles.size(), 1, renderTimeout);
    // Copied now, since the second menu replaces m_pickerBridge and the first one is to answer
    // after that.
    const std::shared_ptr<SharePickerDelegateBridge> first = m_pickerBridge;
    QSignalSpy posts(&NotificationHub::shared(), &NotificationHub::posted);
    // 19.9 and 0.2 make 20.1 virtual seconds: the lock still holds at the first step and is
    // released by the second.
    m_clock.advanceSeconds(19.9);
    QVERIFY(m_model->outputActions().activeSharePickerDelegate());
    m_clock.advanceSeconds(0.2);
    QVERIFY(!m_model->outputActions().activeSharePickerDelegate());
    // The release only resumes auto-close. Nobody chose a service, so the panel is not asked to
    // close.
    QCOMPARE(postedNames(posts), QStringList {QLatin1String(Notifications::resumePopoverAutoClose)});

    m_model->outputActions().openShareMenuForCurrentPreviewImage();
    QTRY_COMPARE_WITH_TIMEOUT(m_pickerFiles.size(), 2, renderTimeout);
    // The lock now belongs to the second menu's bridge, which the late answer below must not
    // clear.
    QCOMPARE(m_model->outputActions().activeSharePickerDelegate(), m_pickerBridge.get());
    // The first menu answering late resumes once more but leaves the second menu's lock alone.
    posts.clear();
    first->sharingServicePickerDidChoose(false);
    QCoreApplication::processEvents();
    QCOMPARE(m_model->outputActions().activeSharePickerDelegate(), m_pickerBridge.get());
    QCOMPARE(postedNames(posts), QStringList {QLatin1String(Notifications::resumePopoverAutoClose)});
}

// Guards the second menu against the first one's timer. The first menu opens at about 0 seconds
// and is answered, the second opens at 10, and at 20.1 the first timer would be due while the
// second has about 10 seconds left.
void TestOutputActions::answerBeforeTheSafetyReleaseWins()
{
    showPreview();
    m_model->outputActions().openShareMenuForCurrentPreviewImage();
    QTRY_COMPARE_WITH_TIMEOUT(m_pickerFiles.size(), 1, renderTimeout);
    const std::shared_ptr<SharePickerDelegateBridge> first = m_pickerBridge;
    first->sharingServicePickerDidChoose(false);
    QCoreApplication::processEvents();
    m_clock.advanceSeconds(10);
    m_model->outputActions().openShareMenuForCurrentPreviewImage();
    QTRY_COMPARE_WITH_TIMEOUT(m_pickerFiles.size(), 2, renderTimeout);

    // Made after the second menu has opened, so its own suspension is not counted and the list
    // must stay empty.
    QSignalSpy posts(&NotificationHub::shared(), &NotificationHub::posted);
    m_clock.advanceSeconds(10.1); // the first menu's release: it was answered, so nothing
    QVERIFY(posts.isEmpty());
    QVERIFY(m_model->outputActions().activeSharePickerDelegate());
    // A later outcome of the answered first menu changes nothing either.
    first->sharingServiceDidShare();
    QCoreApplication::processEvents();
    QVERIFY(posts.isEmpty());
    QVERIFY(m_model->outputActions().activeSharePickerDelegate());
}

void TestOutputActions::withoutAnchorTheCopyOpensInTheDefaultApplication()
{
    // Changed after init without setting the provider again, as the provider reads the flag when
    // asked.
    m_anchorAvailable = false;
    showPreview();
    QSignalSpy posts(&NotificationHub::shared(), &NotificationHub::posted);
    m_model->outputActions().openShareMenuForCurrentPreviewImage();
    finishBackgroundWork();
    QTRY_COMPARE_WITH_TIMEOUT(m_desktop.openedUrls.size(), 1, renderTimeout);
    QVERIFY(QFileInfo(m_desktop.openedUrls.first().toLocalFile())
                .fileName()
                .startsWith(QLatin1String("Tessaline-Preview-")));
    QVERIFY(m_pickerFiles.isEmpty());
    // No menu exists that could answer, so the lock must not stay behind; otherwise the next
    // request would be refused.
    QVERIFY(!m_model->outputActions().activeSharePickerDelegate());
    // The suspension is undone even without a menu, and no request to close follows.
    QCOMPARE(postedNames(posts),
        (QStringList {QLatin1String(Notifications::suspendPopoverAutoClose),
            QLatin1String(Notifications::resumePopoverAutoClose)}));
    QCOMPARE(m_model->statusText(), L10n::t(L10nKey::statusReady));
}

void TestOutputActions::exportFailureIsReported()
{
    showPreview();
    // Leaves half a file behind before it throws, so the test can see that a failed export is also
    // cleared away.
    m_model->outputActions().setShareExportFunction(
        [](const QUrl&, const BorderConfiguration&, const QUrl& destination) {
            QFile partial(destination.toLocalFile());
            if (partial.open(QIODevice::WriteOnly))
                partial.write("half");
            throw ProcessorError::encodeFailed(QStringLiteral("photo.jpg"));
        });
    QSignalSpy posts(&NotificationHub::shared(), &NotificationHub::posted);
    m_model->outputActions().openShareMenuForCurrentPreviewImage();
    finishBackgroundWork();
    // The suspension and the resumption; once both are there the failure has been handled and the
    // status text can be checked.
    QTRY_COMPARE(posts.size(), 2);
    QCOMPARE(postedNames(posts).last(), QLatin1String(Notifications::resumePopoverAutoClose));
    QCOMPARE(m_model->statusText(),
        L10n::t(L10nKey::errEncodeFailedFmt)
            .arg(ProcessorError::encodeFailed(QStringLiteral("photo.jpg")).localizedDescription()));
    QVERIFY(m_pickerFiles.isEmpty());
    QVERIFY(!m_model->outputActions().activeSharePickerDelegate());
    // The partial file was written under this prefix, so an empty list means that it was deleted.
    QVERIFY(copies(QStringLiteral("Tessaline-Preview-")).isEmpty());
}

void TestOutputActions::copyKeepsTheSourceExtension_data()
{
    QTest::addColumn<QString>("sourceName");
    QTest::addColumn<QString>("suffix");
    // A source name without a suffix gives nothing to keep, so "scan" is copied as a PNG, while
    // "scan.tiff" keeps "tiff".
    QTest::newRow("no extension is shared as PNG") << QStringLiteral("scan") << QStringLiteral("png");
    QTest::newRow("tiff stays tiff") << QStringLiteral("scan.tiff") << QStringLiteral("tiff");
}

void TestOutputActions::copyKeepsTheSourceExtension()
{
    QFETCH(QString, sourceName);
    QFETCH(QString, suffix);
    showPreview();
    QStringList destinations;
    // Writes a few bytes instead of rendering, so the source named below need not be a readable
    // image.
    m_model->outputActions().setShareExportFunction(
        [&](const QUrl&, const BorderConfiguration&, const QUrl& destination) {
            QFile file(destination.toLocalFile());
            if (file.open(QIODevice::WriteOnly))
                file.write("copy");
            destinations.append(destination.toLocalFile());
        });
    // Set after showPreview, so the picture of the photo is still on screen and the request is
    // accepted, while the suffix comes from the new name.
    m_model->livePreview().setPreviewSourceURL(QUrl::fromLocalFile(m_folder->filePath(sourceName)));
    m_model->outputActions().openShareMenuForCurrentPreviewImage();
    QTRY_COMPARE_WITH_TIMEOUT(m_pickerFiles.size(), 1, renderTimeout);
    QCOMPARE(QFileInfo(m_pickerFiles.first()).suffix(), suffix);
    // The menu opened above is still unanswered; its lock does not hold back a mail request, which
    // makes a copy of its own.
    m_model->outputActions().sharePreviewImage(OutputActions::SharingServiceName::mail);
    QTRY_COMPARE_WITH_TIMEOUT(m_desktop.arguments.size(), 1, renderTimeout);
    // The file is the last argument given to the mail program.
    const QFileInfo shared(m_desktop.arguments.first().last());
    QVERIFY(shared.fileName().startsWith(QLatin1String("Tessaline-Share-")));
    QCOMPARE(shared.suffix(), suffix);
}

// The panel closes only if auto-close is on and the editor is not open; the second and third rows
// each take away one of the two conditions.
void TestOutputActions::mailAttachesTheCopy_data()
{
    QTest::addColumn<bool>("autoClose");
    QTest::addColumn<bool>("workspace");
    QTest::addColumn<bool>("panelCloses");
    QTest::newRow("auto-close, editor closed: the panel closes") << true << false << true;
    QTest::newRow("editor open: the panel stays") << true << true << false;
    QTest::newRow("auto-close off: the panel stays") << false << false << false;
}

void TestOutputActions::mailAttachesTheCopy()
{
    QFETCH(bool, autoClose);
    QFETCH(bool, workspace);
    QFETCH(bool, panelCloses);
    m_model->settings().setAutoCloseEnabled(autoClose);
    showPreview();
    m_model->livePreview().setPreviewImageEditWorkspacePresented(workspace);
    QSignalSpy posts(&NotificationHub::shared(), &NotificationHub::posted);
    m_model->outputActions().sharePreviewImage(OutputActions::SharingServiceName::mail);
    QCOMPARE(m_model->statusText(), L10n::t(L10nKey::statusProcessingFmt).arg(1));
    QTRY_COMPARE_WITH_TIMEOUT(m_desktop.programs.size(), 1, renderTimeout);
    QCOMPARE(m_model->statusText(), L10n::t(L10nKey::statusReady));
    // The path that the fake findProgram returned, so the program is looked up first and then
    // started by its full path.
    QCOMPARE(m_desktop.programs.first(), QStringLiteral("/usr/bin/xdg-email"));
    const QStringList arguments = m_desktop.arguments.first();
    QCOMPARE(arguments.size(), 2);
    QCOMPARE(arguments.first(), QStringLiteral("--attach"));
    QVERIFY(QFileInfo(arguments.last()).isFile());
    // The same rule as for the menu's copy: no read flag for group or others.
    QCOMPARE(QFileInfo(arguments.last()).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
        QFileDevice::Permissions());
    QVERIFY(posts.isEmpty()); // no share lock, no suspension
    // 0.04 and 0.02 make 0.06 virtual seconds. The panel may close only between these points, so
    // nothing is posted at the first; in the rows where it stays, nothing comes at the second
    // either.
    m_clock.advanceSeconds(0.04);
    QVERIFY(posts.isEmpty());
    m_clock.advanceSeconds(0.02);
    QCOMPARE(postedNames(posts),
        panelCloses ? QStringList {QLatin1String(Notifications::requestClosePopover)} : QStringList());
}

// Two ways to be unavailable: messages has nothing to start even though xdg-email is found, and
// mail lacks its program.
void TestOutputActions::unavailableServiceFallsBackToThePicker_data()
{
    QTest::addColumn<OutputActions::SharingServiceName>("service");
    QTest::addColumn<bool>("hasXdgEmail");
    QTest::newRow("messages has no counterpart") << OutputActions::SharingServiceName::messages << true;
    QTest::newRow("mail without xdg-email") << OutputActions::SharingServiceName::mail << false;
}

void TestOutputActions::unavailableServiceFallsBackToThePicker()
{
    QFETCH(OutputActions::SharingServiceName, service);
    QFETCH(bool, hasXdgEmail);
    m_desktop.hasXdgEmail = hasXdgEmail;
    // Installed again after the flag has changed, before the model is asked for the service.
    ShareServices::setEnvironmentForTesting(m_desktop.environment());
    showPreview();
    int exports = 0;
    // Counts the exports, which shows whether a copy was made for the service before the menu made
    // its own.
    m_model->outputActions().setShareExportFunction(
        [&](const QUrl&, const BorderConfiguration&, const QUrl& destination) {
            QFile file(destination.toLocalFile());
            if (file.open(QIODevice::WriteOnly))
                file.write("copy");
            ++exports;
        });
    m_model->outputActions().sharePreviewImage(service);
    QTRY_COMPARE_WITH_TIMEOUT(m_pickerFiles.size(), 1, renderTimeout);
    // The prefix tells the two paths apart: this is the share menu's copy, not one made for a
    // service.
    QVERIFY(QFileInfo(m_pickerFiles.first()).fileName().startsWith(QLatin1String("Tessaline-Preview-")));
    QVERIFY(m_desktop.programs.isEmpty());
    QVERIFY(m_model->outputActions().activeSharePickerDelegate());
    // One request, one full-size render: the share menu's copy is the only one made.
    finishBackgroundWork();
    // Checked only after background work has ended, so that a second export arriving late would be
    // counted too.
    QCOMPARE(exports, 1);
    QCOMPARE(copies(QStringLiteral("Tessaline-Share-")), QStringList());
}

void TestOutputActions::bridgeAnswersOnce_data()
{
    // Each letter is one call to the bridge, made in this order; the answers are what onChoose
    // receives, which is a single value in each row.
    QTest::addColumn<QString>("events"); // c: chose a service, d: dismissed, s: shared, f: failed
    QTest::addColumn<QList<bool>>("answers");
    QTest::newRow("dismissed") << QStringLiteral("d") << QList<bool> {false};
    QTest::newRow("mail chosen, its outcome is not repeated") << QStringLiteral("cs") << QList<bool> {true};
    QTest::newRow("chosen, then failed") << QStringLiteral("cf") << QList<bool> {true};
    // A failure can be reported only by a service that was picked, so it answers true, and the
    // dismissal after it adds nothing.
    QTest::newRow("outcome alone counts as a choice") << QStringLiteral("fd") << QList<bool> {true};
}

void TestOutputActions::bridgeAnswersOnce()
{
    QFETCH(QString, events);
    SharePickerDelegateBridge bridge;
    QList<bool> answers;
    bridge.onChoose = [&](bool chosen) { answers.append(chosen); };
    for (const QChar event : events) {
        if (event == QLatin1Char('c'))
            bridge.sharingServicePickerDidChoose(true);
        else if (event == QLatin1Char('d'))
            bridge.sharingServicePickerDidChoose(false);
        else if (event == QLatin1Char('s'))
            bridge.sharingServiceDidShare();
        else
            bridge.sharingServiceDidFailToShare(QStringLiteral("no"));
    }
    QTEST(answers, "answers");
    // Set in each row, since each has at least one event and the first event gives the answer.
    QVERIFY(bridge.hasEmitted());
}

void TestOutputActions::menuReportsChoiceAndDismissal_data()
{
    // The entry's number is cast back to ShareServices::Service in the test, so -1 has to stay
    // outside that range of choices.
    QTest::addColumn<int>("entry"); // -1: closed without a choice
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<int>("programs");
    QTest::addColumn<int>("openedUrls");
    QTest::newRow("mail") << int(ShareServices::Service::mail) << QList<bool> {true} << 1 << 0;
    QTest::newRow("default application")
        << int(ShareServices::Service::openWithDefaultApplication) << QList<bool> {true} << 0 << 1;
    QTest::newRow("closed without a choice") << -1 << QList<bool> {false} << 0 << 0;
}

void TestOutputActions::menuReportsChoiceAndDismissal()
{
    QFETCH(int, entry);
    // Only the path is passed on and the desktop is faked, so the file itself is not written.
    const QString file = m_temporary->filePath(QStringLiteral("Tessaline-Preview-X.jpg"));
    SharePickerDelegateBridge bridge;
    QList<bool> answers;
    bridge.onChoose = [&](bool chosen) { answers.append(chosen); };
    // A QPointer turns null when its object is deleted, which lets the test see that the menu has
    // removed itself.
    QPointer<SharePicker> picker = new SharePicker(file, m_anchorWidget.get());
    // The picker gets a plain pointer to a bridge on the stack, so the bridge is declared first
    // and has to outlive the menu.
    picker->setDelegate(&bridge);
    m_anchorWidget->show();
    picker->showRelativeTo(m_anchorWidget.get(), QRect(0, 0, 10, 10));
    // The menu has to be visible before it is hidden, or the test would not see a real closing.
    QTRY_VERIFY(picker->isVisible());
    if (entry >= 0) {
        QAction* action = picker->actionFor(ShareServices::Service(entry));
        QVERIFY(action && action->isEnabled());
        // As a click does: the menu hides first, then the entry fires.
        picker->hide();
        // The hiding above comes first and must not be reported as a dismissal: the answers have
        // to be a single true.
        action->trigger();
    } else {
        picker->hide();
    }
    QTRY_VERIFY(!picker); // the menu goes once it has answered
    QTEST(answers, "answers");
    QTEST(int(m_desktop.programs.size()), "programs");
    QTEST(int(m_desktop.openedUrls.size()), "openedUrls");
    // The rows that start no program leave both lists empty, so what was passed on is checked only
    // where there is something.
    if (!m_desktop.arguments.isEmpty())
        QCOMPARE(m_desktop.arguments.first(), (QStringList {QStringLiteral("--attach"), file}));
    if (!m_desktop.openedUrls.isEmpty())
        QCOMPARE(m_desktop.openedUrls.first(), QUrl::fromLocalFile(file));
}

void TestOutputActions::fileManagerFallsBackToTheFolder()
{
    const QString file = m_temporary->filePath(QStringLiteral("Tessaline-Preview-Y.jpg"));
    bool ok = false;
    // The fake answers during the call, so ok can be read straight afterwards without turning the
    // event loop.
    ShareServices::perform(
        ShareServices::Service::showInFileManager, file, [&](bool result, const QString&) { ok = result; });
    // The file manager is given the file as a URI, not as a plain path.
    QCOMPARE(m_desktop.shownItems, QStringList {QUrl::fromLocalFile(file).toString()});
    QVERIFY(ok);
    QVERIFY(m_desktop.openedUrls.isEmpty());

    m_desktop.fileManagerAnswers = false;
    ShareServices::setEnvironmentForTesting(m_desktop.environment());
    ShareServices::perform(
        ShareServices::Service::showInFileManager, file, [&](bool result, const QString&) { ok = result; });
    // When the file manager cannot show the file, the folder that holds it is opened instead, not
    // the file itself.
    QCOMPARE(m_desktop.openedUrls, QList<QUrl> {QUrl::fromLocalFile(m_temporary->path())});
    QVERIFY(ok);
}

void TestOutputActions::quittingDropsQueuedCopies()
{
    showPreview();
    // Atomic, because several exports run at the same time on threads of the pool. It is declared
    // in the test, so the test can still read it after the model is gone.
    std::atomic_int started = 0;
    m_model->outputActions().setShareExportFunction(
        [&started](const QUrl&, const BorderConfiguration&, const QUrl&) {
            ++started;
            QThread::msleep(150);
        });
    // Far more slow copies than the pool runs at once.
    constexpr int requests = 300;
    // Mail requests take no share lock, so none is refused while others are under way and all 300
    // are asked for.
    for (int i = 0; i < requests; ++i)
        m_model->outputActions().sharePreviewImage(OutputActions::SharingServiceName::mail);

    QElapsedTimer quitting;
    quitting.start();
    // Destroying the model is what quitting does here. Copies already running need up to 150 ms,
    // but working off the queue would take far longer: with 8 threads, 300 copies make 38 rounds
    // of 150 ms, or 5.7 seconds.
    m_model.reset();
    QVERIFY2(quitting.elapsed() < 1000, QByteArray::number(quitting.elapsed()) + " ms");
    // Shows that the short time comes from dropping copies, and not from all of them having run.
    QVERIFY(started < requests);
}

QTEST_MAIN(TestOutputActions)
#include "TestOutputActions.moc"
