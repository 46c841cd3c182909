/*
 * Starts the whole application delegate with its window open and checks when the window stays,
 * when it hides and how often the application asks to quit. Quitting, questions and outside
 * programs are replaced by hooks that record the call, so the test process itself goes on. Each
 * test first calls launch(), which builds the delegate for a session with or without a tray, as
 * the other helpers reach through it. Renders are held back, which keeps a batch running for as
 * long as a test needs it, and cleanup() lets them go before it takes the delegate down.
 */
#include "AppDelegate.h"
#include "AppSettings.h"
#include "BatchQueue.h"
#include "BorderWorkflowModel.h"
#include "DetachedWindow.h"
#include "ImageFixtures.h"
#include "L10n.h"
#include "LivePreview.h"
#include "MenuContentView.h"
#include "NotificationHub.h"
#include "NotificationNames.h"
#include "OutputActions.h"
#include "PanelActions.h"
#include "PanelPresentation.h"
#include "PanelState.h"
#include "PanelWindows.h"
#include "PopoverWindow.h"
#include "SharePickerDelegateBridge.h"
#include "ShareServices.h"
#include "ShellShortcuts.h"
#include "ShellTestSupport.h"
#include "ShortcutCheatSheetPrinter.h"
#include "ShortcutKeyCodes.h"
#include "StatusBarController.h"
#include "TemporaryFiles.h"
#include "TestDefaults.h"
#include "TextInputFocus.h"
#include "VirtualClock.h"

#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>

// A session without a tray has the window alone: closing it ends the application, after the
// running batch and only when the user agrees to wait for it, and nothing else hides it. With a tray
// the window only hides. Quitting, with or without a tray, takes the panels down safely.
class TestWindowOnlySession : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void closingTheWindow_data();
    void closingTheWindow();
    void escInATextFieldEndsTheEditingFirst();
    void requestsThatPutThePanelAsideLeaveTheOnlyWindowShown_data();
    void requestsThatPutThePanelAsideLeaveTheOnlyWindowShown();
    void theWindowsPanelAnswersWhateverTheSettingSays_data();
    void theWindowsPanelAnswersWhateverTheSettingSays();
    void quittingWithTheReviewCardUp_data();
    void quittingWithTheReviewCardUp();

private:
    void launch(bool tray, bool detachedWindowSetting = true, const QJsonObject& storedValues = {});
    void closeWindow(const QString& way);
    // Prints, mails or shares the preview, or prints the shortcut sheet: each first asks the panel to
    // get out of the way.
    void putThePanelAside(const QString& request);
    MenuContentView& windowsPanel() const;

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<TestDefaults> m_defaults;
    std::unique_ptr<VirtualClock> m_clock;
    // Holds the batch renders until a test lets a number of them through.
    ShellTestSupport::HeldRender m_held;
    std::unique_ptr<AppDelegate> m_delegate;
    // How often the delegate asked to quit. The hook just counts, so everything is still there to
    // be looked at afterwards.
    int m_quits = 0;
    QList<BorderWorkflowModel::Alert> m_questions;
    // The button the quit question is answered with: 0 is the first, which agrees to wait for the
    // batch, and 1 declines.
    int m_answer = 0;
    // Programs the sharing code tried to start; the mail request is seen to be under way by this
    // list.
    QStringList m_startedPrograms;
};

// Prepares the surroundings but not the delegate, because the tray and the stored settings differ
// from row to row and have to be fixed before it is built.
void TestWindowOnlySession::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    // Points the configuration folder into the temporary one, so that the run neither reads nor
    // writes the user's own files.
    qputenv("XDG_CONFIG_HOME", m_folder->filePath("config").toUtf8());
    TemporaryFiles::setDirectoryForTesting(m_folder->filePath("private"));
    m_clock = std::make_unique<VirtualClock>();
    L10n::setSystemPreferredLanguages(QStringList {QStringLiteral("en-US")});
    m_held = ShellTestSupport::HeldRender();
    m_quits = 0;
    m_questions.clear();
    m_startedPrograms.clear();
    // Sharing is cut off from the desktop: starting a program is only noted, every program appears
    // to be installed, and opening or showing something reports success at once.
    ShareServices::Environment desktop;
    desktop.startProgram = [this](const QString& program, const QStringList&) {
        m_startedPrograms.append(program);
        return true;
    };
    desktop.findProgram = [](const QString& program) { return QStringLiteral("/usr/bin/") + program; };
    desktop.openUrl = [](const QUrl&) { return true; };
    desktop.showItems = [](const QString&, std::function<void(bool)> done) { done(true); };
    ShareServices::setEnvironmentForTesting(desktop);
}

// A held render would keep the batch running, so the renders are released and the batch awaited
// before the delegate goes. The overrides are shared by the whole process and are undone here so
// that none of them reaches the next test.
void TestWindowOnlySession::cleanup()
{
    m_held.letThrough(1000);
    // A test may have taken the delegate down itself, as quittingWithTheReviewCardUp does.
    if (m_delegate)
        QTRY_VERIFY_WITH_TIMEOUT(
            !m_delegate->model().batchQueue().isProcessing(), ShellTestSupport::runTimeout);
    m_delegate.reset();
    StatusBarController::setTrayAvailableOverride(std::nullopt);
    ShareServices::setEnvironmentForTesting(std::nullopt);
    L10n::setSystemPreferredLanguages(std::nullopt);
    m_clock.reset();
    m_defaults.reset();
    TemporaryFiles::setDirectoryForTesting({});
    qunsetenv("XDG_CONFIG_HOME");
    // Goes last, once the settings and the temporary files no longer point into it.
    m_folder.reset();
}

// The tray answer and the stored settings have to be in place before the delegate is built, and
// the hooks before it finishes launching. The window setting is inserted after the caller's
// values, so the parameter wins over an entry of the same name.
void TestWindowOnlySession::launch(bool tray, bool detachedWindowSetting, const QJsonObject& storedValues)
{
    StatusBarController::setTrayAvailableOverride(tray);
    QJsonObject stored = storedValues;
    stored.insert(QStringLiteral("detachedWindowMode"), detachedWindowSetting);
    m_defaults = std::make_unique<TestDefaults>(stored);
    m_delegate = std::make_unique<AppDelegate>();
    m_delegate->setStartupNudgeHook([](bool) {});
    m_delegate->setQuitHook([this] { ++m_quits; });
    m_delegate->setQuitQuestionPresenter([this](const BorderWorkflowModel::Alert& alert) {
        m_questions.append(alert);
        return m_answer;
    });
    // Other alerts of the model are answered with the first button, so none of them waits for a
    // user.
    m_delegate->model().setAlertPresenter([](const BorderWorkflowModel::Alert&) { return 0; });
    m_delegate->model().batchQueue().setBatchRenderFunction(m_held.render());
    m_delegate->applicationDidFinishLaunching({}, false);
    // Opens the window whatever the stored setting says, so each test starts with it on screen.
    m_delegate->statusBarController()->panelWindows().openDetachedWindow();
    QVERIFY(m_delegate->statusBarController()->panelWindows().isDetachedWindowVisible());
}

void TestWindowOnlySession::closeWindow(const QString& way)
{
    StatusBarController& controller = *m_delegate->statusBarController();
    if (way == QLatin1String("close button")) {
        // Goes through the ordinary close of the widget, the same path as the button in the title
        // bar.
        controller.panelWindows().detachedWindow()->close();
    } else {
        // Anything but the close button is taken as Esc. The key goes straight to the shortcut
        // handler, with the scan code filled in as a real key press would have it, so no keyboard
        // focus is needed.
        const QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, ShortcutKeyCodes::escape, 0, 0,
            QStringLiteral("\x1b"));
        QVERIFY(controller.shortcuts().handleKeyDown(esc, controller.panelWindows().detachedWindow()));
    }
}

// The two counts tell a quit at once from one put off until the batch is done. They are equal
// where nothing runs, where the user declines, and with a tray, where closing neither asks nor
// quits.
void TestWindowOnlySession::closingTheWindow_data()
{
    QTest::addColumn<bool>("tray");
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("batch");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("windowStays");
    QTest::addColumn<int>("quitsAtOnce");
    QTest::addColumn<int>("quitsAfterBatch");
    QTest::newRow("close button, nothing running: quits")
        << false << "close button" << false << 0 << false << true << 1 << 1;
    QTest::newRow("Esc, nothing running: quits") << false << "Esc" << false << 0 << false << true << 1 << 1;
    QTest::newRow("during a batch, agreed: hides, quits after it")
        << false << "close button" << true << 0 << true << false << 0 << 1;
    QTest::newRow("Esc during a batch, agreed") << false << "Esc" << true << 0 << true << false << 0 << 1;
    QTest::newRow("during a batch, declined: stays")
        << false << "close button" << true << 1 << true << true << 0 << 0;
    QTest::newRow("with a tray the window only hides")
        << true << "close button" << true << 0 << false << false << 0 << 0;
}

void TestWindowOnlySession::closingTheWindow()
{
    QFETCH(bool, tray);
    QFETCH(QString, way);
    QFETCH(bool, batch);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, windowStays);
    QFETCH(int, quitsAtOnce);
    QFETCH(int, quitsAfterBatch);
    m_answer = answer;
    launch(tray);
    BorderWorkflowModel& model = m_delegate->model();
    if (batch) {
        model.batchQueue().processInputURLs(
            {QUrl::fromLocalFile(ImageFixtures::jpeg(m_folder->path(), "a.jpg", 32, 24))},
            BatchQueue::InputProcessingTrigger::external);
        // Closing before the queue has really started would be treated as closing with nothing
        // running.
        QTRY_VERIFY_WITH_TIMEOUT(model.batchQueue().isProcessing(), ShellTestSupport::runTimeout);
    }

    closeWindow(way);
    QCOMPARE(m_questions.size(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(m_questions.first().messageText, L10n::t(L10nKey::quitAfterBatchTitle));
        // The agreeing button has to be the first, because the answer 0 in the rows stands for it.
        QCOMPARE(m_questions.first().buttonTitles.first(), L10n::t(L10nKey::quitAfterBatchConfirm));
    }
    // A window that quits the application stays up until it goes with it.
    QCOMPARE(m_delegate->statusBarController()->panelWindows().isDetachedWindowVisible(), windowStays);
    // Looked at while the renders are still held, so a quit that did not wait for the batch would
    // be counted here.
    QCOMPARE(m_quits, quitsAtOnce);

    m_held.letThrough(1000);
    QTRY_VERIFY_WITH_TIMEOUT(!model.batchQueue().isProcessing(), ShellTestSupport::runTimeout);
    QTRY_COMPARE(m_quits, quitsAfterBatch);
    // Leaves a short while for a quit that comes late or twice, which the wait above would miss
    // when the count is already right.
    QTest::qWait(20);
    QCOMPARE(m_quits, quitsAfterBatch);
}

void TestWindowOnlySession::escInATextFieldEndsTheEditingFirst()
{
    launch(false);
    StatusBarController& controller = *m_delegate->statusBarController();
    QWidget* window = controller.panelWindows().detachedWindow();
    QWidget* field = nullptr;
    // Takes the first editable field that would show with the window. isVisibleTo() leaves out
    // fields hidden inside the panel, which could not be edited by a user.
    for (QWidget* child : window->findChildren<QWidget*>()) {
        if (TextInputFocus::isEditableTextInput(child) && child->isVisibleTo(window)) {
            field = child;
            break;
        }
    }
    QVERIFY(field);
    field->setFocus();
    // Asks the window for its focus widget, which is set even when the window is not the active
    // one.
    QCOMPARE(window->focusWidget(), field);
    const QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, ShortcutKeyCodes::escape, 0, 0,
        QStringLiteral("\x1b"));

    QVERIFY(controller.shortcuts().handleKeyDown(esc, window));
    // The first Esc is used up by the field: it loses the focus and the window stays.
    QVERIFY(window->focusWidget() != field);
    QVERIFY(controller.panelWindows().isDetachedWindowVisible());
    // Nothing runs, so a quit would have come at once.
    QCOMPARE(m_quits, 0);

    // With the editing over, Esc closes the window, and so ends the application.
    QVERIFY(controller.shortcuts().handleKeyDown(esc, window));
    QCOMPARE(m_quits, 1);
}

// The panel inside the detached window, as opposed to the popover's own. The window and its
// content must exist, which launch() sees to, because the result of the cast is used unchecked.
MenuContentView& TestWindowOnlySession::windowsPanel() const
{
    return *qobject_cast<MenuContentView*>(
        m_delegate->statusBarController()->panelWindows().detachedWindow()->content());
}

void TestWindowOnlySession::putThePanelAside(const QString& request)
{
    BorderWorkflowModel& model = m_delegate->model();
    if (request == QLatin1String("Print")) {
        // Takes the print job without showing a dialog. The clock then moves on so that the
        // delayed part of the request runs.
        model.outputActions().setPrintPresenter([](const QImage&, const QString&) {});
        model.outputActions().printCurrentPreviewImage();
        m_clock->advanceSeconds(0.2);
    } else if (request == QLatin1String("Mail")) {
        model.outputActions().sharePreviewImage(OutputActions::SharingServiceName::mail);
        // The mail program is started only after work that runs in real time, so the start is
        // awaited before the virtual clock moves on.
        QTRY_COMPARE_WITH_TIMEOUT(m_startedPrograms.size(), 1, ShellTestSupport::runTimeout);
        m_clock->advanceSeconds(0.2);
    } else if (request == QLatin1String("share menu")) {
        std::shared_ptr<SharePickerDelegateBridge> menu;
        // Keeps the bridge that the menu would report to, so the test can play the user's choice
        // below.
        model.outputActions().setSharePickerPresenter(
            [&menu](const QString&, const OutputActions::SharePickerAnchor&,
                std::shared_ptr<SharePickerDelegateBridge> bridge) { menu = std::move(bridge); });
        model.outputActions().openShareMenuForCurrentPreviewImage();
        QTRY_VERIFY_WITH_TIMEOUT(menu != nullptr, ShellTestSupport::runTimeout);
        menu->sharingServicePickerDidChoose(true);
        QCoreApplication::processEvents();
    } else {
        ShortcutCheatSheetPrinter printer;
        // The dialog answers no, so nothing is printed; what counts is the request to the panel
        // that comes before it.
        printer.setPrintDialogRunner([](QPrinter&) { return false; });
        printer.printShortcutCheatSheet();
        m_clock->advanceSeconds(0.2);
    }
}

// The same request has opposite results: without a tray there would be no way back to a hidden
// window, while with a tray it may step aside.
void TestWindowOnlySession::requestsThatPutThePanelAsideLeaveTheOnlyWindowShown_data()
{
    QTest::addColumn<bool>("tray");
    QTest::addColumn<QString>("request");
    QTest::addColumn<bool>("windowStays");
    QTest::newRow("Print") << false << "Print" << true;
    QTest::newRow("Mail") << false << "Mail" << true;
    QTest::newRow("a share-menu choice") << false << "share menu" << true;
    QTest::newRow("printing the shortcut sheet") << false << "shortcut sheet" << true;
    QTest::newRow("with a tray the window steps aside for Print") << true << "Print" << false;
    QTest::newRow("with a tray the window steps aside for the shortcut sheet")
        << true << "shortcut sheet" << false;
}

void TestWindowOnlySession::requestsThatPutThePanelAsideLeaveTheOnlyWindowShown()
{
    QFETCH(bool, tray);
    QFETCH(QString, request);
    QFETCH(bool, windowStays);
    launch(tray);
    BorderWorkflowModel& model = m_delegate->model();
    // Has the panel close by itself after an action, so the window staying up is due to the
    // missing tray and not to this setting.
    model.settings().setAutoCloseEnabled(true);
    model.livePreview().setPreviewSourceURL(
        QUrl::fromLocalFile(ImageFixtures::jpeg(m_folder->path(), "p.jpg", 64, 48)));
    model.livePreview().schedulePreviewRefresh(false);
    // The refresh is scheduled on the virtual clock and rendered in real time, so it needs the
    // step here and the wait below. Printing, mailing and sharing all work on this finished
    // preview.
    m_clock->advanceSeconds(0.2);
    QTRY_VERIFY_WITH_TIMEOUT(
        !model.livePreview().previewBorderedImage().isNull(), ShellTestSupport::runTimeout);

    putThePanelAside(request);
    QCOMPARE(m_delegate->statusBarController()->panelWindows().isDetachedWindowVisible(), windowStays);
    // Being put aside must not be taken for the user closing the window, which would end the
    // application.
    QCOMPARE(m_quits, 0);
}

void TestWindowOnlySession::theWindowsPanelAnswersWhateverTheSettingSays_data()
{
    QTest::addColumn<bool>("detachedWindowSetting");
    QTest::newRow("detached-window setting on") << true;
    QTest::newRow("detached-window setting off") << false;
}

// Both panels exist and could react to the same notifications. The window's panel has to be the
// one that answers, even when the setting says that the popover is in use.
void TestWindowOnlySession::theWindowsPanelAnswersWhateverTheSettingSays()
{
    QFETCH(bool, detachedWindowSetting);
    launch(false, detachedWindowSetting);
    // The popover's panel is built all the same, and stays hidden.
    m_delegate->statusBarController()->panelWindows().ensurePopoverContentLoaded();
    MenuContentView& panel = windowsPanel();
    PanelState& state = panel.panelState();
    auto post = [](const char* name) { NotificationHub::shared().post(QString::fromLatin1(name)); };

    state.setFlag(PanelState::Flag::isPreviewCropEditorVisible, true);
    // The flag is read right after posting, so cancelling must take effect within the call.
    // Opening the preferences is given a round of events first.
    post(Notifications::requestCancelPreviewCropEdit);
    QVERIFY(!state.flag(PanelState::Flag::isPreviewCropEditorVisible));

    post(Notifications::requestOpenPreferences);
    QCoreApplication::processEvents();
    QVERIFY(state.flag(PanelState::Flag::showPreferences));
    // The panel's own flag and the controller's record of what is presented have to agree.
    QVERIFY(m_delegate->statusBarController()->panelPresentation().preferencesPresented());
}

// The last column is the number of holds on closing by itself while the card is up. In these rows
// it follows the setting and not the window on screen: 1 with the setting off, even in the
// detached window, and 0 with it on.
void TestWindowOnlySession::quittingWithTheReviewCardUp_data()
{
    QTest::addColumn<bool>("tray");
    QTest::addColumn<bool>("detachedWindowSetting");
    QTest::addColumn<int>("holds");
    QTest::newRow("the window of a session without a tray") << false << false << 1;
    QTest::newRow("the popover") << true << false << 1;
    QTest::newRow("the detached window") << true << true << 0;
}

// Takes the application down while the review card is showing. No check follows the final step:
// the test passes when the teardown runs through, and cleanup() then finds no delegate left.
void TestWindowOnlySession::quittingWithTheReviewCardUp()
{
    QFETCH(bool, tray);
    QFETCH(bool, detachedWindowSetting);
    QFETCH(int, holds);
    // One photo short of the first review threshold.
    launch(tray, detachedWindowSetting, QJsonObject {{"totalProcessedCount", 99}});
    StatusBarController& controller = *m_delegate->statusBarController();
    // launch() has opened the detached window, so the popover row has to swap it for the popover
    // first.
    if (!detachedWindowSetting && tray) {
        controller.panelWindows().closeDetachedWindow();
        controller.panelWindows().openPopover();
    }
    auto* panel = qobject_cast<MenuContentView*>(controller.panelWindows().isDetachedWindowVisible()
            ? controller.panelWindows().detachedWindow()->content()
            : controller.panelWindows().popover()->content());
    QVERIFY(panel);
    QVERIFY(panel->isOnScreen());
    // A build asks for a review only with a page to open.
    ReviewPromptOverlayView::Links links;
    links.mapReview = QUrl(QStringLiteral("https://reviews.example.org/tessaline"));
    panel->actions().setReviewLinks(links);

    BorderWorkflowModel& model = m_delegate->model();
    model.batchQueue().processInputURLs(
        {QUrl::fromLocalFile(ImageFixtures::jpeg(m_folder->path(), "a.jpg", 32, 24))},
        BatchQueue::InputProcessingTrigger::external);
    // One render is enough: the stored count of 99 becomes 100, the first count that brings up the
    // card.
    m_held.letThrough(1);
    QTRY_VERIFY_WITH_TIMEOUT(
        model.batchQueue().reviewPromptState().has_value(), ShellTestSupport::runTimeout);
    QTRY_VERIFY_WITH_TIMEOUT(!model.batchQueue().isProcessing(), ShellTestSupport::runTimeout);
    // The card keeps the popover from closing by itself while it asks.
    QVERIFY(panel->reviewPrompt());
    QCOMPARE(controller.panelWindows().autoCloseSuspendCount(), holds);

    // The application's own way out: the delegate takes the controller and the model with it, and
    // the card lets go of its hold as its window goes.
    m_delegate.reset();
}

QTEST_MAIN(TestWindowOnlySession)
#include "TestWindowOnlySession.moc"
