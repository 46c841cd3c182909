/*
 * Exercises the whole panel, MenuContentView, over a real model. The popover and the detached
 * window each have an instance of it; both work on the same model and usually share one
 * PanelPresentation, so many tests build two and check which one reacts to a request or writes the
 * shared flags. Requests arrive through NotificationHub, time moves through the fixture's m_clock,
 * and pictures of the panel are measured for contrast and alignment. Animations are off unless a
 * test turns them on, which lets state be checked right after it changes. Panels are locals of
 * each test, because they refer to a presentation and a model that cleanup() destroys.
 */
#include "Animations.h"
#include "AppSettings.h"
#include "BatchQueue.h"
#include "BorderWorkflowModel.h"
#include "ColorSlotButton.h"
#include "ColorSwatchButton.h"
#include "CompactDropdownControl.h"
#include "CompactDropdownPresenter.h"
#include "DropAndSaveSection.h"
#include "EdgeContrast.h"
#include "HeaderBar.h"
#include "L10n.h"
#include "LivePreview.h"
#include "LookCard.h"
#include "LookToggleChip.h"
#include "MappedSlider.h"
#include "MenuContentView.h"
#include "ModelTestFixture.h"
#include "NotificationHub.h"
#include "NotificationLog.h"
#include "NotificationNames.h"
#include "OutputActions.h"
#include "PanelActions.h"
#include "PanelColors.h"
#include "PanelPresentation.h"
#include "PanelState.h"
#include "PanelWindowMarks.h"
#include "PresetBarColors.h"
#include "PreviewDropzone.h"
#include "PreviewImageEditSession.h"
#include "PreviewSessionStore.h"
#include "PreviewWindowController.h"
#include "QuickLookWindowPresenter.h"
#include "ReviewPromptOverlayView.h"
#include "RunningAnimation.h"
#include "ShadowCompactToggle.h"
#include "TestDefaults.h"
#include "UserDefaults.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QClipboard>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStyleOptionButton>
#include <QTest>

using Flag = PanelState::Flag;

namespace {
// The addresses of a build that has every review page.
const std::optional<ReviewPromptOverlayView::Links> reviewLinks {
    {QUrl(QStringLiteral("https://shop.example/de/tessaline")),
        QUrl(QStringLiteral("https://shop.example/en/tessaline")),
        QUrl(QStringLiteral("https://maps.example/tessaline/review"))}};
} // namespace

// The panel's root: what it does each time it is shown, which of its two instances answers a
// request and writes the flags the model mirrors, and when the review card shows.
class TestMenuContentView : public QObject, public ModelTestFixture
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void showingThePanelPutsTheBackgroundBackToSolid();
    void requestsWithTheModeCheckReachOnlyTheCurrentModesInstance_data();
    void requestsWithTheModeCheckReachOnlyTheCurrentModesInstance();
    void requestsThatOpenSomethingReachOnlyTheShownInstance_data();
    void requestsThatOpenSomethingReachOnlyTheShownInstance();
    void editorRequestsActOnlyWhileTheEditorIsOpen();
    void tabInTheEditorShowsTheStyleItStores();
    void anAppearingInstanceMirrorsWhatItShows_data();
    void anAppearingInstanceMirrorsWhatItShows();
    void onlyTheInstanceOnScreenWritesTheMirroredFlags();
    void anOpenEditorStaysOpenWhenThePanelIsShownAgain();
    void hidingThePanelClearsTheSheetAndTheDropdownMirror();
    void theReviewCardWaitsForThePreferencesAndWorkspaces();
    void theReviewCardAsksOnlyWithAPage_data();
    void theReviewCardAsksOnlyWithAPage();
    void theReviewCardFadesInAndOut();
    void aDoubleClickOnThePreviewShowsQuickLookAndNeverClosesIt();
    void aClickOnAnEmptySpotClosesAnOpenDropdown();
    void aClickOnAControlActsOnItWhileADropdownIsOpen_data();
    void aClickOnAControlActsOnItWhileADropdownIsOpen();
    void theClipboardIsPolledOnlyWhileOnScreen();
    void aSectionThatGrowsLaterGrowsThePanel();
    void theFirstShowingIsMeasuredLikeLaterOnes();
    void theCardsShareOneInset_data();
    void theCardsShareOneInset();
    void hintsAndCaptionsReadOnTheirCards_data();
    void hintsAndCaptionsReadOnTheirCards();
    void boxesAndSwatchesStandOutOnTheirCards_data();
    void boxesAndSwatchesStandOutOnTheirCards();

private:
    // What the popover's and the window's panels share with the tray controller.
    std::unique_ptr<PanelPresentation> m_presentation;
    // In the definition, reviewLinks is the parameter and not the constant of the same name above.
    // A test that wants the review card must therefore pass the constant itself; without it the
    // panel's links are left as they were.
    std::unique_ptr<MenuContentView> shownPanel(
        bool detached, const std::optional<ReviewPromptOverlayView::Links>& reviewLinks = std::nullopt);
};

void TestMenuContentView::initTestCase()
{
    // Set once for the whole run. The one test that looks at the fading turns animations on for
    // its own scope.
    Animations::setEnabled(false);
}

void TestMenuContentView::init()
{
    setUpModelTest();
    makePixelModel();
    // Attached to the model that was just made, so it has to be repeated for each test.
    m_model->outputActions().setQuickLookPresenter(quickLookWindowPresenter());
    // New for every test and data row, so no mirrored flag carries over from the one before.
    m_presentation = std::make_unique<PanelPresentation>();
}

void TestMenuContentView::cleanup()
{
    // Goes before the model, the reverse of the order in init().
    m_presentation.reset();
    tearDownModelTest();
}

std::unique_ptr<MenuContentView> TestMenuContentView::shownPanel(
    bool detached, const std::optional<ReviewPromptOverlayView::Links>& reviewLinks)
{
    auto panel = std::make_unique<MenuContentView>(*m_model, *m_presentation, detached);
    // The links must be in place before show(), because the review card is decided as the panel
    // appears.
    if (reviewLinks)
        panel->actions().setReviewLinks(*reviewLinks);
    // Sized before the first showing, so that the first layout already works with the real panel
    // width.
    panel->resize(MenuContentView::panelWidth, 560);
    panel->show();
    return panel;
}

void TestMenuContentView::showingThePanelPutsTheBackgroundBackToSolid()
{
    AppSettings& settings = m_model->settings();
    MenuContentView panel(*m_model, false);
    // Chosen before the panel is shown for the first time, so the reset has to happen on the first
    // showing too.
    settings.setOutputBackgroundStyle(OutputBackgroundStyle::nimbus);
    panel.show();
    QCOMPARE(settings.outputBackgroundStyle(), OutputBackgroundStyle::solid);
    // The reset has to reach the stored defaults as well, or the old style would return at the
    // next start.
    QCOMPARE(m_file->defaults().textValue(QStringLiteral("outputBackgroundStyle")),
        std::optional<QString>(QStringLiteral("solid")));

    // A look chosen while the panel is away is put back the next time it shows.
    panel.hide();
    settings.setOutputBackgroundStyle(OutputBackgroundStyle::nimbus);
    // Still nimbus while the panel is hidden: the reset belongs to the showing and must not answer
    // each change of the setting.
    QCOMPARE(settings.outputBackgroundStyle(), OutputBackgroundStyle::nimbus);
    panel.show();
    QCOMPARE(settings.outputBackgroundStyle(), OutputBackgroundStyle::solid);
}

void TestMenuContentView::requestsWithTheModeCheckReachOnlyTheCurrentModesInstance_data()
{
    QTest::addColumn<bool>("detachedMode");
    QTest::newRow("popover mode") << false;
    QTest::newRow("detached-window mode") << true;
}

void TestMenuContentView::requestsWithTheModeCheckReachOnlyTheCurrentModesInstance()
{
    QFETCH(bool, detachedMode);
    // Neither panel is shown in this test, so the window mode alone has to decide which of them
    // answers.
    m_model->settings().setDetachedWindowMode(detachedMode);
    MenuContentView popover(*m_model, *m_presentation, false);
    MenuContentView detached(*m_model, *m_presentation, true);
    // Both panels start out the same, with a dropdown and the editor open, so any later difference
    // comes from the requests.
    for (MenuContentView* panel : {&popover, &detached}) {
        panel->panelState().setOpenDropdown(PanelState::Dropdown::blackAndWhite);
        panel->panelState().setFlag(Flag::isPreviewImageEditVisible, true);
    }

    // The hub delivers within post(), as the checks follow without an event loop.
    NotificationHub::shared().post(QString::fromLatin1(Notifications::requestCloseCompactDropdowns));
    NotificationHub::shared().post(QString::fromLatin1(Notifications::requestTogglePreviewImageEditZoom));
    MenuContentView& current = detachedMode ? detached : popover;
    MenuContentView& other = detachedMode ? popover : detached;
    QVERIFY(!current.panelState().isDropdownOpen(PanelState::Dropdown::blackAndWhite));
    // The token counts zoom requests up from 0. Exactly 1 shows that the request was taken once,
    // and the other panel's 0 that it was not taken there.
    QCOMPARE(current.panelState().previewImageEditZoomToggleToken, 1);
    QVERIFY(other.panelState().isDropdownOpen(PanelState::Dropdown::blackAndWhite));
    QCOMPARE(other.panelState().previewImageEditZoomToggleToken, 0);
}

void TestMenuContentView::requestsThatOpenSomethingReachOnlyTheShownInstance_data()
{
    QTest::addColumn<bool>("detachedMode");
    QTest::addColumn<QString>("request");
    // The flag travels as an int and is cast back in the test, so the enum needs no metatype.
    QTest::addColumn<int>("flag");
    const struct
    {
        const char* row;
        const char* request;
        Flag flag;
    } requests[] = {
        {"About", Notifications::requestOpenAbout, Flag::showAbout},
        {"preferences", Notifications::requestOpenPreferences, Flag::showPreferences},
        {"shortcut sheet", Notifications::requestOpenShortcutCheatSheet, Flag::isShortcutCheatSheetVisible},
    };
    // Two modes times three requests make six rows, named like "About in popover mode". The
    // request is copied into a QString, so the rows do not depend on the local table.
    for (const bool detachedMode : {false, true}) {
        for (const auto& request : requests) {
            QTest::newRow(qPrintable(
                QStringLiteral("%1 in %2 mode")
                    .arg(QLatin1String(request.row),
                        detachedMode ? QStringLiteral("detached-window") : QStringLiteral("popover"))))
                << detachedMode << QString::fromLatin1(request.request) << int(request.flag);
        }
    }
}

void TestMenuContentView::requestsThatOpenSomethingReachOnlyTheShownInstance()
{
    QFETCH(bool, detachedMode);
    QFETCH(QString, request);
    QFETCH(int, flag);
    // After a switch of the window mode: the window of the old mode is hidden, its panel kept.
    auto hidden = shownPanel(!detachedMode);
    hidden->hide();
    m_model->settings().setDetachedWindowMode(detachedMode);
    auto shown = shownPanel(detachedMode);

    NotificationHub::shared().post(request);
    // Lets anything that was put off run before the checks, so that a late reaction in the hidden
    // panel is caught as well.
    QCoreApplication::processEvents();
    QVERIFY(shown->panelState().flag(Flag(flag)));
    // Nothing pops up where the other window was, and nothing waits there for its next showing.
    QVERIFY(!hidden->panelState().flag(Flag(flag)));
    // Showing the old panel again must not bring out a request that it quietly kept.
    hidden->show();
    QVERIFY(!hidden->panelState().flag(Flag(flag)));
}

void TestMenuContentView::editorRequestsActOnlyWhileTheEditorIsOpen()
{
    auto panel = shownPanel(false);
    PanelState& state = panel->panelState();
    auto post = [](const char* name) { NotificationHub::shared().post(QString::fromLatin1(name)); };

    // No editor is open yet, so both requests have to be dropped, not saved up.
    post(Notifications::requestTogglePreviewImageEditZoom);
    post(Notifications::requestTogglePreviewImageEditFullscreen);
    QCOMPARE(state.previewImageEditZoomToggleToken, 0);
    QVERIFY(!state.flag(Flag::previewImageEditFullscreenPresented));

    state.setFlag(Flag::isPreviewImageEditVisible, true);
    post(Notifications::requestTogglePreviewImageEditZoom);
    post(Notifications::requestTogglePreviewImageEditFullscreen);
    // Two zoom requests were posted so far and the token stands at 1: the early one was not made
    // up for when the editor opened.
    QCOMPARE(state.previewImageEditZoomToggleToken, 1);
    QVERIFY(state.flag(Flag::previewImageEditFullscreenPresented));

    // Closing the editor takes its large window and comparison with it.
    m_model->livePreview().setPreviewImageEditComparePresented(true);
    // The large window and the comparison make no sense without the editor, so clearing this one
    // flag must clear them both, one in the panel state and one in the model.
    state.setFlag(Flag::isPreviewImageEditVisible, false);
    QVERIFY(!state.flag(Flag::previewImageEditFullscreenPresented));
    QVERIFY(!m_model->livePreview().previewImageEditComparePresented());
}

void TestMenuContentView::tabInTheEditorShowsTheStyleItStores()
{
    auto panel = shownPanel(false);
    panel->setProperty(PanelWindowMarks::panelWindowProperty, true);
    // The key is sent to the native window further down, so that window has to exist and be
    // exposed first.
    QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
    PanelState& state = panel->panelState();
    state.setFlag(Flag::isPreviewImageEditVisible, true);
    QSignalSpy shown(&panel->editSession(), &PreviewImageEditSession::previewStyleChanged);
    // The starting style is remembered, not assumed, so the test does not depend on which style
    // comes first.
    const ImageEditPreviewStyle before = state.previewImageEditPreviewStyle;

    // The panel's own Tab, without the shell's keys in front of it.
    QTest::sendKeyEvent(QTest::Click, panel->windowHandle(), Qt::Key_Tab, QStringLiteral("\t"), {});
    // One key press must change the style exactly once; a key handled in two places would step
    // twice.
    QCOMPARE(shown.size(), 1);
    QVERIFY(state.previewImageEditPreviewStyle != before);
    // The style lives in three places: the signal's argument, the panel state and the session
    // store. All three have to agree, or the editor would show one style and store another.
    QCOMPARE(shown.first().first().value<ImageEditPreviewStyle>(), state.previewImageEditPreviewStyle);
    QCOMPARE(m_model->previewSessionStore().editPreviewStyle(), state.previewImageEditPreviewStyle);
}

void TestMenuContentView::onlyTheInstanceOnScreenWritesTheMirroredFlags()
{
    auto popover = shownPanel(false);
    // Shares the presentation with the popover but is never shown, so its flags must not reach the
    // mirror.
    MenuContentView detached(*m_model, *m_presentation, true);

    // The hidden panel goes first, while the mirror is still empty. In the other order a wrong
    // write of "on" could not be told from the popover's own.
    detached.panelState().setFlag(Flag::isShortcutCheatSheetVisible, true);
    detached.panelState().setOpenDropdown(PanelState::Dropdown::format);
    detached.panelState().setFlag(Flag::isPreviewCropEditorVisible, true);
    QVERIFY(!m_presentation->shortcutCheatSheetPresented());
    QVERIFY(!m_presentation->compactDropdownPresented());
    QVERIFY(!m_presentation->previewCropEditorPresented());

    // The same three changes on the visible panel do arrive, so the checks above cannot pass just
    // because the mirror is dead.
    popover->panelState().setFlag(Flag::isShortcutCheatSheetVisible, true);
    popover->panelState().setOpenDropdown(PanelState::Dropdown::format);
    popover->panelState().setFlag(Flag::isPreviewCropEditorVisible, true);
    QVERIFY(m_presentation->shortcutCheatSheetPresented());
    QVERIFY(m_presentation->compactDropdownPresented());
    QVERIFY(m_presentation->previewCropEditorPresented());
}

// Every flag comes in both directions, six rows in all. The "not shown" rows matter as much, since
// a panel that mirrored only its set flags would leave an old "on" standing.
void TestMenuContentView::anAppearingInstanceMirrorsWhatItShows_data()
{
    QTest::addColumn<int>("flag");
    QTest::addColumn<bool>("shows");
    const struct
    {
        const char* row;
        Flag flag;
    } flags[] = {
        {"preferences", Flag::showPreferences},
        {"shortcut sheet", Flag::isShortcutCheatSheetVisible},
        {"crop workspace", Flag::isPreviewCropEditorVisible},
    };
    for (const auto& flag : flags) {
        QTest::newRow(qPrintable(QStringLiteral("%1 shown").arg(QLatin1String(flag.row))))
            << int(flag.flag) << true;
        QTest::newRow(qPrintable(QStringLiteral("%1 not shown").arg(QLatin1String(flag.row))))
            << int(flag.flag) << false;
    }
}

void TestMenuContentView::anAppearingInstanceMirrorsWhatItShows()
{
    QFETCH(int, flag);
    QFETCH(bool, shows);
    // Maps the row's flag to its getter in the presentation. The crop workspace is the default
    // case, so a new flag in the table needs a case of its own here and in the setter below.
    const auto mirrored = [this, flag] {
        switch (Flag(flag)) {
        case Flag::showPreferences:
            return m_presentation->preferencesPresented();
        case Flag::isShortcutCheatSheetVisible:
            return m_presentation->shortcutCheatSheetPresented();
        default:
            return m_presentation->previewCropEditorPresented();
        }
    };
    const auto setMirror = [this, flag](bool on) {
        switch (Flag(flag)) {
        case Flag::showPreferences:
            m_presentation->setPreferencesPresented(on);
            break;
        case Flag::isShortcutCheatSheetVisible:
            m_presentation->setShortcutCheatSheetPresented(on);
            break;
        default:
            m_presentation->setPreviewCropEditorPresented(on);
            break;
        }
    };
    // The window's panel took its state while hidden (kept from before, or set meanwhile); the
    // shared presentation holds the other way round, as the popover's panel left it.
    MenuContentView detached(*m_model, *m_presentation, true);
    detached.resize(MenuContentView::panelWidth, 560);
    // Set while the panel is still hidden, so this change by itself must not touch the mirror.
    detached.panelState().setFlag(Flag(flag), shows);
    // The mirror starts out as the opposite of the panel. In a "shown" row it goes from false to
    // true, in a "not shown" row from true to false, so no row can pass without a write at the
    // showing.
    setMirror(!shows);

    detached.show();
    QCOMPARE(detached.panelState().flag(Flag(flag)), shows);
    // What the tray controller's keys go by is what the window shows.
    QCOMPARE(mirrored(), shows);
}

void TestMenuContentView::anOpenEditorStaysOpenWhenThePanelIsShownAgain()
{
    auto popover = shownPanel(false);
    popover->panelState().setFlag(Flag::isPreviewImageEditVisible, true);
    // The panel's flag is passed on to the live preview, which both panels share; that is where
    // the second panel learns of the open editor.
    QVERIFY(m_model->livePreview().previewImageEditWorkspacePresented());

    // Hiding must not end the editing, unlike the shortcut sheet and the dropdowns, which close
    // with the panel.
    popover->hide();
    QVERIFY(popover->panelState().flag(Flag::isPreviewImageEditVisible));
    // The other window's panel finds the editor open when it is shown.
    auto detached = shownPanel(true);
    QVERIFY(detached->panelState().flag(Flag::isPreviewImageEditVisible));
    popover->show();
    QVERIFY(popover->panelState().flag(Flag::isPreviewImageEditVisible));
}

void TestMenuContentView::hidingThePanelClearsTheSheetAndTheDropdownMirror()
{
    auto panel = shownPanel(false);
    panel->panelState().setFlag(Flag::isShortcutCheatSheetVisible, true);
    panel->panelState().setOpenDropdown(PanelState::Dropdown::blackAndWhite);
    panel->panelState().setFlag(Flag::isPreviewCropEditorVisible, true);
    // One hide, three kinds of result: the sheet and the dropdown are closed for good, while the
    // crop workspace only leaves the mirror and keeps its flag in the panel.
    panel->hide();
    QVERIFY(!panel->panelState().flag(Flag::isShortcutCheatSheetVisible));
    QVERIFY(!m_presentation->shortcutCheatSheetPresented());
    QVERIFY(!m_presentation->compactDropdownPresented());
    QVERIFY(!m_presentation->previewCropEditorPresented());
    // The dropdown closes with the panel; the crop state waits for its next showing.
    QVERIFY(!panel->panelState().isAnyCompactPopoverOpen());
    QVERIFY(panel->panelState().flag(Flag::isPreviewCropEditorVisible));
    // The second showing must not open the dropdown again, neither at once nor, as the clock step
    // below checks, a little later.
    panel->show();
    QVERIFY(!panel->panelState().isAnyCompactPopoverOpen());
    QVERIFY(!m_presentation->compactDropdownPresented());
    m_clock.advanceSeconds(1);
    QVERIFY(!panel->panelState().isAnyCompactPopoverOpen());
}

void TestMenuContentView::theReviewCardWaitsForThePreferencesAndWorkspaces()
{
    // Makes the prompt due without having to process enough images to reach a threshold.
    m_model->settings().setReviewPromptForceOnNextLaunch(true);
    // Starts listening before the panel exists, because the first hold is taken while it is being
    // shown.
    NotificationLog holds({Notifications::suspendPopoverAutoClose, Notifications::resumePopoverAutoClose});
    auto panel = shownPanel(false, reviewLinks);
    // The prompt's state belongs to the model and the card to the panel; the card may go and
    // return while the state stays.
    QVERIFY(m_model->batchQueue().reviewPromptState());
    QVERIFY(panel->reviewPrompt());
    // The popover stays open while the card asks.
    QCOMPARE(holds.events(), QStringList {QString::fromLatin1(Notifications::suspendPopoverAutoClose)});
    // The panel under the card takes no input: neither its header nor its sections.
    QVERIFY(!panel->headerBar()->isEnabled());
    QVERIFY(!panel->sections()->isEnabled());

    // Preferences push the card aside without answering it, so it has to return as soon as they
    // close.
    panel->panelState().setFlag(Flag::showPreferences, true);
    QVERIFY(!panel->reviewPrompt());
    panel->panelState().setFlag(Flag::showPreferences, false);
    QVERIFY(panel->reviewPrompt());

    // The shortcut sheet follows the same rule, which makes this the card's third showing once the
    // sheet is gone.
    panel->panelState().setFlag(Flag::isShortcutCheatSheetVisible, true);
    QVERIFY(!panel->reviewPrompt());
    panel->panelState().setFlag(Flag::isShortcutCheatSheetVisible, false);
    QVERIFY(panel->reviewPrompt());

    // Later takes the card away, and the panel under it works again.
    QTest::mouseClick(panel->reviewPrompt()->laterButton(), Qt::LeftButton);
    // Later is an answer: it ends the prompt in the model, not just the card on this panel.
    QVERIFY(!m_model->batchQueue().reviewPromptState());
    QVERIFY(!panel->reviewPrompt());
    QVERIFY(panel->headerBar()->isEnabled());
    QVERIFY(panel->sections()->isEnabled());
    // Every hold was given back, and hiding the panel gives back nothing more.
    panel->hide();
    // Suspends and resumes have to balance, however often the card came and went. One resume too
    // few would keep the popover from closing by itself, and one too many could undo a hold that
    // belongs to something else.
    QCOMPARE(holds.events().count(QString::fromLatin1(Notifications::suspendPopoverAutoClose)),
        holds.events().count(QString::fromLatin1(Notifications::resumePopoverAutoClose)));
    // The order counts too: equal numbers would not help if a new hold came after the last
    // release.
    QCOMPARE(holds.events().last(), QString::fromLatin1(Notifications::resumePopoverAutoClose));
}

void TestMenuContentView::theReviewCardAsksOnlyWithAPage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("addresses"); // d: German shop, e: English shop, m: map service
    QTest::addColumn<bool>("card");
    QTest::addColumn<bool>("shop");
    QTest::addColumn<bool>("map");
    // The last three columns are the expectations: is there a card, and does it offer the shop and
    // the map button. A shop address counts only in its language, so "d" gives no card in English
    // and a card with the shop button in German.
    QTest::newRow("no address: no card") << "en"
                                         << "" << false << false << false;
    QTest::newRow("only the map service") << "en"
                                          << "m" << true << false << true;
    QTest::newRow("only the English shop") << "en"
                                           << "e" << true << true << false;
    QTest::newRow("only the German shop, in English: no card") << "en"
                                                               << "d" << false << false << false;
    QTest::newRow("only the German shop, in German") << "de"
                                                     << "d" << true << true << false;
}

void TestMenuContentView::theReviewCardAsksOnlyWithAPage()
{
    QFETCH(QString, language);
    QFETCH(QString, addresses);
    QFETCH(bool, card);
    QFETCH(bool, shop);
    QFETCH(bool, map);
    L10n::setManualLanguageCode(language);
    // Needed here because cleanup() in this class leaves the language alone. The guard also runs
    // when a failed check returns early, and since it was made before the panel, the panel is
    // destroyed first.
    const auto restore = qScopeGuard([] { L10n::setManualLanguageCode(std::nullopt); });
    // Starts without any address; each letter in the row copies one from the constant at the top.
    ReviewPromptOverlayView::Links links;
    if (addresses.contains(QLatin1Char('d')))
        links.shopGerman = reviewLinks->shopGerman;
    if (addresses.contains(QLatin1Char('e')))
        links.shopEnglish = reviewLinks->shopEnglish;
    if (addresses.contains(QLatin1Char('m')))
        links.mapReview = reviewLinks->mapReview;
    // A pending threshold makes the prompt due in every row, so a missing card can only come from
    // the missing address.
    m_model->settings().setReviewPromptPendingThreshold(200);
    NotificationLog holds({Notifications::suspendPopoverAutoClose});
    // The links are always passed, even when they are empty, so the rows differ only in which
    // addresses they hold.
    auto panel = shownPanel(false, links);

    QCOMPARE(bool(panel->reviewPrompt()), card);
    // Without a card the popover is not held open for it, and the panel under it works.
    QCOMPARE(holds.events().size(), card ? 1 : 0);
    // The panel is either usable or under the card, never both: with a card the sections and
    // header must not both be enabled, without one they must be.
    QCOMPARE(panel->sections()->isEnabled() && panel->headerBar()->isEnabled(), !card);
    if (card) {
        QCOMPARE(panel->reviewPrompt()->shopButton()->isVisible(), shop);
        QCOMPARE(panel->reviewPrompt()->mapButton()->isVisible(), map);
    }
    // The prompt stays due either way, for a build that has a page to ask with.
    QCOMPARE(
        m_model->batchQueue().reviewPromptState(), std::optional<ReviewPromptState>(ReviewPromptState {200}));
    // A showing without a card must not use the prompt up: the stored threshold stays at 200, and
    // the prompt is not switched off either.
    QCOMPARE(m_model->settings().reviewPromptPendingThreshold(), std::optional<int>(200));
    QVERIFY(!m_model->settings().reviewPromptDisabled());
}

void TestMenuContentView::theReviewCardFadesInAndOut()
{
    m_model->settings().setReviewPromptForceOnNextLaunch(true);
    // Has to be a named object that lives to the end of the test, and has to come before the
    // panel, because the fade begins as the panel is shown.
    const AnimationsOn animations;
    auto panel = shownPanel(false, reviewLinks);
    // A QPointer turns null when the card is deleted, which is how the last line sees that it is
    // gone.
    QPointer<ReviewPromptOverlayView> card = panel->reviewPrompt();
    QVERIFY(card);
    auto* fade = qobject_cast<QGraphicsOpacityEffect*>(card->graphicsEffect());
    QVERIFY(fade);
    // The constant is in seconds and QPropertyAnimation counts in milliseconds.
    const int fadeTime = int(MenuContentView::reviewPromptFadeSeconds * 1000);

    QPointer<QPropertyAnimation> in = runningAnimation(fade, "opacity");
    QVERIFY(in);
    QCOMPARE(in->duration(), fadeTime);
    // The animation is moved by hand instead of waiting for it. Going back to 0 first removes
    // whatever time has passed since it began.
    in->setCurrentTime(0);
    QCOMPARE(fade->opacity(), 0.0);
    in->setCurrentTime(fadeTime / 2);
    QVERIFY(fade->opacity() > 0 && fade->opacity() < 1);
    in->setCurrentTime(fadeTime);
    QCOMPARE(fade->opacity(), 1.0);

    // Later: the panel answers at once while the card fades out, then the card is gone.
    QTest::mouseClick(card->laterButton(), Qt::LeftButton);
    // From the click on, the panel has no current card, although the old one is still fading.
    // leavingReviewPrompt() is the way to reach that one.
    QVERIFY(!panel->reviewPrompt());
    QCOMPARE(panel->leavingReviewPrompt(), card.data());
    QVERIFY(panel->headerBar()->isEnabled());
    // The fading card still lies over the panel, so clicks have to pass through it for the panel
    // to be usable at once.
    QVERIFY(card->testAttribute(Qt::WA_TransparentForMouseEvents));
    QPointer<QPropertyAnimation> out = runningAnimation(fade, "opacity");
    QVERIFY(out);
    QCOMPARE(out->duration(), fadeTime);
    out->setCurrentTime(fadeTime / 2);
    QVERIFY(card->isVisible());
    QVERIFY(fade->opacity() > 0 && fade->opacity() < 1);
    // Jumping to the end finishes the fade. The card may be deleted a turn of the event loop
    // later, so the next line waits for it.
    out->setCurrentTime(fadeTime);
    QTRY_VERIFY(!card);
}

void TestMenuContentView::aDoubleClickOnThePreviewShowsQuickLookAndNeverClosesIt()
{
    auto panel = shownPanel(false);
    // Kept in the fixture's member as well as used here, since both the preview and Quick Look are
    // given the same picture.
    m_photo = photoFixture(QStringLiteral("harbour.jpg"), 90, 60);
    m_model->livePreview().setPreviewSourceURL(m_photo);
    m_model->livePreview().schedulePreviewRefresh(false);
    // Waits for the preview work to finish; the posted events are then delivered so that the panel
    // has taken the result in.
    settle();
    QCoreApplication::sendPostedEvents();
    // The double click is meant for a drop zone that holds a picture, so the finished preview is
    // checked before going on.
    QVERIFY(!m_model->livePreview().previewBorderedImage().isNull());
    PreviewWindowController& quickLook = PreviewWindowController::shared();
    quickLook.show(m_photo, QStringLiteral("harbour"), false);
    // Quick Look has to be open already, because only then would a toggling double click differ
    // from one that shows.
    QTRY_VERIFY(quickLook.isPanelVisible());

    PreviewDropzone* zone = panel->ioSection()->previewDropzone();
    QTest::mouseDClick(zone, Qt::LeftButton, {}, zone->rect().center());
    // A toggle would have closed it here and then.
    QVERIFY(quickLook.isPanelVisible());
    // The first check catches a window closed at once, and this second round one that is closed by
    // work finishing later.
    settle();
    QTRY_VERIFY(quickLook.isPanelVisible());
    // The controller is shared by the whole process, so the window is closed here and not left
    // open for the next test.
    quickLook.hide();
}

void TestMenuContentView::aClickOnAnEmptySpotClosesAnOpenDropdown()
{
    auto panel = shownPanel(false);
    QWidget* empty = panel->sections();
    // With nothing open the click must have no effect, in particular it must not open anything.
    QTest::mouseClick(empty, Qt::LeftButton, {}, QPoint(2, 2));
    QVERIFY(!panel->panelState().isAnyCompactPopoverOpen());

    // Opened through the state and not by a button, so the click on the empty spot is the only
    // pointer action involved.
    panel->panelState().setOpenDropdown(PanelState::Dropdown::format);
    QTest::mouseClick(empty, Qt::LeftButton, {}, QPoint(2, 2));
    QVERIFY(!panel->panelState().isDropdownOpen(PanelState::Dropdown::format));
}

namespace {
// Clicks where `point` of `widget` lies in its window, as the pointer does: the window decides
// which widget takes the click.
void clickInWindow(QWidget* widget, QPoint point)
{
    // The panel must have been shown before, because windowHandle() is null until the native
    // window exists. A click sent to the widget itself would skip the choice of target and reach
    // it even under an open dropdown.
    QWidget* window = widget->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, widget->mapTo(window, point));
}
// Shorthand for the middle of a plain widget. Dropdown buttons have an overload of their own
// below, which the compiler prefers for that pointer type.
void clickInWindow(QWidget* widget)
{
    clickInWindow(widget, widget->rect().center());
}
// The part of a dropdown's button that takes clicks.
void clickInWindow(CompactDropdownButton* button)
{
    // The two-argument call goes to the first overload, so this does not call itself. The
    // capsule's rectangle has fractional coordinates, hence toPoint().
    clickInWindow(button, button->capsuleRect().center().toPoint());
}
// Compares in the coordinates of the surface's parent, so the widget has to be somewhere below
// that parent. Without a surface nothing is covered and the answer is false.
bool covers(QWidget* surface, QWidget* widget, QPoint point)
{
    return surface && surface->geometry().contains(widget->mapTo(surface->parentWidget(), point));
}
} // namespace

void TestMenuContentView::aClickOnAControlActsOnItWhileADropdownIsOpen_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("an empty spot closes it") << QStringLiteral("empty");
    QTest::newRow("the other dropdown's button opens it") << QStringLiteral("format");
    QTest::newRow("a slider moves") << QStringLiteral("slider");
    QTest::newRow("the shadow toggle switches") << QStringLiteral("shadow");
}

void TestMenuContentView::aClickOnAControlActsOnItWhileADropdownIsOpen()
{
    QFETCH(QString, control);
    auto panel = shownPanel(false);
    // Taller than the usual 560, so that controls further down are on screen and clear of the open
    // dropdown.
    panel->resize(MenuContentView::panelWidth, 1000);
    QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
    auto* format = panel->findChild<CompactDropdownControl*>(QStringLiteral("formatCompactControl"));
    auto* blackAndWhite
        = panel->findChild<CompactDropdownControl*>(QStringLiteral("blackAndWhiteCompactControl"));
    QVERIFY(format && blackAndWhite);
    // Opened with a real click in the window, so the dropdown is in the same state as in use when
    // the second click comes.
    clickInWindow(blackAndWhite->button());
    QVERIFY(blackAndWhite->isOpen());
    // Gives the dropdown's surface a chance to appear and take its place before its area is used
    // to avoid it.
    QCoreApplication::processEvents();
    QWidget* dropdown = blackAndWhite->presenter().surface();
    QVERIFY(dropdown);

    // Each branch is one row and returns when done; the slider row is what remains at the end.
    if (control == QLatin1String("empty")) {
        QWidget* sections = panel->sections();
        clickInWindow(sections, QPoint(2, 2));
        QVERIFY(!panel->panelState().isAnyCompactPopoverOpen());
        return;
    }
    if (control == QLatin1String("format")) {
        // A single click has to do both things, close the open dropdown and open this one. If the
        // first click were spent on closing, format would still be shut here.
        clickInWindow(format->button());
        QVERIFY(format->isOpen());
        QVERIFY(!blackAndWhite->isOpen());
        return;
    }
    if (control == QLatin1String("shadow")) {
        auto* toggle = panel->findChild<ShadowCompactToggle*>();
        // Checked before clicking: under the dropdown, the click would land on the dropdown and
        // say nothing about the toggle.
        QVERIFY(toggle && toggle->isVisible() && !covers(dropdown, toggle, toggle->rect().center()));
        const bool before = m_model->settings().shadowEnabled();
        clickInWindow(toggle);
        QCOMPARE(m_model->settings().shadowEnabled(), !before);
        // Only a click on an empty spot or on another dropdown's button closes the open one; using
        // a toggle or slider leaves it open.
        QVERIFY(blackAndWhite->isOpen());
        return;
    }
    // Near one end of the track, away from the handle, and outside the open dropdown.
    MappedSlider* slider = nullptr;
    QPoint spot;
    // Tries a point 4 from each end of every slider and keeps the first that fits. With a width of
    // 200 and the handle at 0.1, the left point lies at 0.02 and is too close to the handle, while
    // the right one at 0.98 is far enough away. The distance of 0.2 makes sure the click has to
    // move the value.
    for (MappedSlider* candidate : panel->findChildren<MappedSlider*>()) {
        const int y = candidate->height() / 2;
        for (const QPoint point : {QPoint(4, y), QPoint(candidate->width() - 4, y)}) {
            const double share = double(point.x()) / candidate->width();
            if (!slider && candidate->isVisible() && std::abs(share - candidate->position()) > 0.2
                && !covers(dropdown, candidate, point)) {
                slider = candidate;
                spot = point;
            }
        }
    }
    // If no slider offers a free spot, the test stops here and does not click through a null
    // pointer.
    QVERIFY(slider);
    QSignalSpy moved(slider, &MappedSlider::valueEdited);
    const double before = slider->position();
    clickInWindow(slider, spot);
    QVERIFY(slider->position() != before);
    // One click is one edit; a slider that reported both press and release as changes would give
    // two.
    QCOMPARE(moved.count(), 1);
    QVERIFY(blackAndWhite->isOpen());
}

void TestMenuContentView::theClipboardIsPolledOnlyWhileOnScreen()
{
    auto panel = shownPanel(false);
    // Has to start out false, or the wait below would succeed without any poll.
    QVERIFY(!panel->panelState().flag(Flag::canLoadPreviewFromClipboard));
    const QUrl photo = photoFixture(QStringLiteral("copied.jpg"), 40, 30);
    auto* data = new QMimeData;
    data->setUrls({photo});
    // The clipboard takes ownership of the data object, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
    // The model checks the clipboard off the main thread; the poll picks up its answer.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            // The lambda runs again at each attempt, so every round moves the clock on by one poll
            // before it looks at the flag. The event loop turns between the rounds, which lets the
            // answer from the other thread arrive.
            m_clock.advanceSeconds(MenuContentView::clipboardPollSeconds);
            return panel->panelState().flag(Flag::canLoadPreviewFromClipboard);
        }(),
        5000);

    panel->hide();
    QGuiApplication::clipboard()->clear();
    // Five poll intervals go by after the clipboard was emptied. The flag staying on is the proof
    // that no poll ran: a single one could have noticed the empty clipboard and cleared it.
    for (int tick = 0; tick < 5; ++tick)
        m_clock.advanceSeconds(MenuContentView::clipboardPollSeconds);
    QVERIFY(panel->panelState().flag(Flag::canLoadPreviewFromClipboard));
}

// The tests below this point are still run: they are declared as slots in the class, and the moc
// output needs only the declarations.
QTEST_MAIN(TestMenuContentView)
#include "TestMenuContentView.moc"

void TestMenuContentView::aSectionThatGrowsLaterGrowsThePanel()
{
    // Shown before the section is added, so the panel has been laid out once and might hold on to
    // an old height.
    auto panel = shownPanel(false);
    auto* section = new QWidget;
    // Fixed heights make the expected growth exact and independent of fonts and style.
    section->setFixedHeight(10);
    panel->addMiddleSection(section);
    QCoreApplication::processEvents();
    const int before = panel->sizeHint().height();
    // Once laid out, a section that grows (a card that folds open, a text that wraps) still makes
    // the panel ask for more.
    section->setFixedHeight(110);
    // The new height travels up through layout requests, which have to be delivered before the
    // panel's size hint is read.
    QCoreApplication::processEvents();
    // From 10 to 110 is 100 more, and the panel has to ask for exactly that: less would squeeze
    // the section, more would leave a gap.
    QCOMPARE(panel->sizeHint().height(), before + 100);
}

void TestMenuContentView::theFirstShowingIsMeasuredLikeLaterOnes()
{
    // The height the panel asks for as it first shows, straight after launch, against the one it
    // asks for at a later showing: the preset bar's hint and the drop zones at the height that
    // window allows are in both.
    using Measure = PanelState::Measure;
    MenuContentView panel(*m_model, false);
    panel.resize(MenuContentView::panelWidth, 560);
    panel.show();
    // Read straight after show(), before any event is processed, so the measure must be right
    // already and not corrected later.
    const double first = panel.panelState().measure(Measure::measuredContentHeight);
    QCOMPARE(first, double(panel.sizeHint().height()));
    // Events run both before and after hiding, so layout work left over from the first showing is
    // finished before the second one is measured.
    QCoreApplication::processEvents();
    panel.hide();
    QCoreApplication::processEvents();
    panel.show();
    QCOMPARE(first, panel.panelState().measure(Measure::measuredContentHeight));
}

void TestMenuContentView::theCardsShareOneInset_data()
{
    QTest::addColumn<QString>("card");
    QTest::newRow("corners row") << QStringLiteral("cornersRowCard");
    QTest::newRow("shadow") << QStringLiteral("shadowCard");
    QTest::newRow("drop zones") << QStringLiteral("ioSection");
}

void TestMenuContentView::theCardsShareOneInset()
{
    // Every card of the middle column lines up with the preset bar at the top: same left edge,
    // same width.
    QFETCH(QString, card);
    // The shadow is turned on for the sake of the row that measures the shadow card; the other
    // rows run with it too.
    m_model->settings().setShadowEnabled(true);
    auto panel = shownPanel(false);
    QCoreApplication::processEvents();
    const auto* top = panel->findChild<QWidget*>(QStringLiteral("presetBar"));
    const auto* other = panel->findChild<QWidget*>(card);
    QVERIFY(top && other);
    // Both rectangles are converted to the panel's coordinates, because the widgets may have
    // different parents and their own positions could not be compared.
    const QRect topArea(top->mapTo(panel.get(), QPoint()), top->size());
    const QRect otherArea(other->mapTo(panel.get(), QPoint()), other->size());
    QCOMPARE(otherArea.left(), topArea.left());
    // Equal left and right edges together mean equal widths, so the width needs no check of its
    // own.
    QCOMPARE(otherArea.right(), topArea.right());
}

void TestMenuContentView::hintsAndCaptionsReadOnTheirCards_data()
{
    QTest::addColumn<QString>("label");
    // Tells the test which card colour lies behind the label: the preset bar has its own fill, and
    // the other labels are judged against the look card.
    QTest::addColumn<bool>("onPresetCard");
    QTest::addColumn<InterfaceAppearanceMode>("appearance");
    // Three labels in two appearances, six rows. The names are formatted in printf style, for
    // example "preset hint, dark".
    for (const auto& [mode, name] : {std::pair {InterfaceAppearanceMode::light, "light"},
             std::pair {InterfaceAppearanceMode::dark, "dark"}}) {
        QTest::addRow("preset hint, %s", name) << QStringLiteral("presetHint") << true << mode;
        QTest::addRow("colour caption, %s", name) << QStringLiteral("colorWellCaption") << false << mode;
        QTest::addRow("slot hint, %s", name) << QStringLiteral("colorSlotHint") << false << mode;
    }
}

void TestMenuContentView::hintsAndCaptionsReadOnTheirCards()
{
    QFETCH(QString, label);
    QFETCH(bool, onPresetCard);
    QFETCH(InterfaceAppearanceMode, appearance);
    // Set before the panel is built, so that the label's palette and the card colour come from the
    // same appearance.
    m_model->settings().setInterfaceAppearanceMode(appearance);
    auto panel = shownPanel(false);
    const ColorScheme scheme = m_model->settings().resolvedColorScheme();
    const auto* text = panel->findChild<QLabel*>(label);
    QVERIFY(text);
    const QColor card = onPresetCard ? PresetBarColors::cardFill(scheme) : LookCard::fill(scheme);
    // Drops the transparency of the card's fill, because a contrast ratio needs a solid colour to
    // stand on.
    const QColor opaqueCard = QColor::fromRgbF(card.redF(), card.greenF(), card.blueF());
    // The text colour may be partly transparent, so it is first laid over the card. Comparing the
    // raw colour would overstate how well faint text can be read.
    const QColor seen = PanelColors::composited(text->palette().color(QPalette::WindowText), opaqueCard);
    const double ratio = PanelColors::contrastRatio(seen, opaqueCard);
    // The ratio is 1 for two equal colours and grows with the difference. A failure prints the
    // measured value, which shows how far off the label is.
    QVERIFY2(ratio >= 4.5, qPrintable(QString::number(ratio)));
}

void TestMenuContentView::boxesAndSwatchesStandOutOnTheirCards_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<InterfaceAppearanceMode>("appearance");
    QTest::addColumn<QColor>("frame");
    // The colour of each appearance's own cards, the one a swatch vanishes into.
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    // Pairs each appearance with the colour its cards come close to, white for light and black for
    // dark, and makes four rows from each, eight in all.
    for (const auto& [mode, name, close] : {std::tuple {InterfaceAppearanceMode::light, "light", white},
             std::tuple {InterfaceAppearanceMode::dark, "dark", black}}) {
        QTest::addRow("corner check box, %s", name) << QStringLiteral("chip") << mode << close;
        QTest::addRow("overwrite check box, %s", name) << QStringLiteral("overwrite") << mode << close;
        QTest::addRow("colour well, %s", name) << QStringLiteral("well") << mode << close;
        QTest::addRow("colour slot, %s", name) << QStringLiteral("slot") << mode << close;
    }
}

void TestMenuContentView::boxesAndSwatchesStandOutOnTheirCards()
{
    QFETCH(QString, control);
    QFETCH(InterfaceAppearanceMode, appearance);
    QFETCH(QColor, frame);
    m_model->settings().setInterfaceAppearanceMode(appearance);
    // Gives the border colour the row's value, so that a colour well shows the very colour that is
    // hardest to tell from its card.
    m_model->settings().setPrimaryColor(frame);
    auto panel = shownPanel(false);
    // As the window that hosts the panel gives it, and tall enough that no card covers another.
    panel->setPalette(PanelColors::palette(m_model->settings().resolvedColorScheme()));
    panel->resize(MenuContentView::panelWidth, 900);
    QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
    // The measuring is done on this picture, so the panel must not change between here and the end
    // of the test.
    const QImage shot = panel->grab().toImage();
    // Shown, and not covered by a neighbour sliding over it.
    const auto onScreen
        = [](const QWidget* widget) { return widget->isVisible() && !widget->visibleRegion().isEmpty(); };
    // Moves an area from a widget's own coordinates to the panel's, which are the coordinates used
    // for the picture.
    const auto inPanel = [&panel](const QWidget* widget, const QRectF& area) {
        return area.translated(QPointF(widget->mapTo(panel.get(), QPoint(0, 0))));
    };

    // The shape whose edge must show, and a point beside it on what it stands on.
    QRectF shape;
    // Becomes true only for the colour slot, whose edge is followed as a circle and not as a
    // rectangle.
    bool round = false;
    QPoint beside;
    if (control == QStringLiteral("chip")) {
        const QList<LookToggleChip*> chips = panel->findChildren<LookToggleChip*>();
        // Looks for a check box that is off: it has nothing but its frame to stand out with, so it
        // is the hard case.
        const auto chip = std::find_if(chips.begin(), chips.end(), [&](LookToggleChip* c) {
            return onScreen(c) && c->kind() == LookToggleChip::Kind::checkBox && !c->isOn();
        });
        QVERIFY(chip != chips.end());
        shape = inPanel(*chip, (*chip)->checkBoxRect());
        // Two to the left of the box at half its height: a box starting at 40 gives 38, which lies
        // on the card beside it.
        beside = QPoint(int(shape.left()) - 2, int(shape.center().y()));
    } else if (control == QStringLiteral("overwrite")) {
        auto* box = panel->findChild<QCheckBox*>(QStringLiteral("overwriteOriginalDropzoneToggle"));
        QVERIFY(box && onScreen(box) && !box->isChecked());
        QStyleOptionButton option;
        // The style works out the indicator's place from this option, so it has to carry the check
        // box's own size and state first.
        option.initFrom(box);
        shape
            = inPanel(box, QRectF(box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box)));
        // The same rule as for the corner check box, two to the left of the indicator.
        beside = QPoint(int(shape.left()) - 2, int(shape.center().y()));
    } else if (control == QStringLiteral("well")) {
        const QList<ColorSwatchButton*> wells = panel->findChildren<ColorSwatchButton*>();
        // Picks a visible well that carries the row's colour. A well with another colour could
        // pass easily and prove nothing.
        const auto well = std::find_if(wells.begin(), wells.end(),
            [&](ColorSwatchButton* w) { return onScreen(w) && w->swatchColor() == frame; });
        QVERIFY(well != wells.end());
        // The swatch is taken as the widget's area less 4 on each side, and the comparison point
        // lies 2 in from the left edge, in the strip between the two.
        shape = inPanel(*well, QRectF((*well)->rect()).adjusted(4, 4, -4, -4));
        beside = inPanel(*well, QRectF(2, (*well)->height() / 2.0, 1, 1)).topLeft().toPoint();
    } else {
        const QList<ColorSlotButton*> slots = panel->findChildren<ColorSlotButton*>();
        // Searched by colour like the well: a visible slot whose disc has the card's own colour.
        const auto slot = std::find_if(slots.begin(), slots.end(),
            [&](ColorSlotButton* b) { return onScreen(b) && b->color() == frame; });
        QVERIFY(slot != slots.end());
        // The disc, 3 in from the ring; beside it, the ring's own fill.
        const QRectF ring = QRectF(0, 0, ColorSlotButton::side, ColorSlotButton::side)
                                .translated(ColorSlotButton::margin, ColorSlotButton::margin);
        shape = inPanel(*slot, ring.adjusted(3, 3, -3, -3));
        round = true;
        // The disc begins 3 below the ring's top, so 1.8 falls between the ring's outer edge and
        // the disc. The 1 by 1 rectangle is there only to carry the point through inPanel().
        beside = inPanel(*slot, QRectF(ring.center().x(), ring.top() + 1.8, 1, 1)).topLeft().toPoint();
    }
    // Compares the picture along the shape's edge with the colour at the point beside it, so a
    // control passes by a visible outline even when its filling matches the card.
    const double contrast = EdgeContrast::along(shot, shape, round, beside);
    // A lower limit than the 4.5 for text above, since an edge has to be noticed but not read. The
    // message gives the ratio with two decimals, such as 2.75:1.
    QVERIFY2(contrast >= 3.0, qPrintable(QStringLiteral("%1:1").arg(contrast, 0, 'f', 2)));
}
