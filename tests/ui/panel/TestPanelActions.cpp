/*
 * Calls the panel's shared actions on a model built by the fixture and checks, at chosen instants,
 * the state they leave behind. init() makes a PanelState, a PanelHeightPublisher built on model
 * and state, and a PanelActions built on all three, so one call shows up in the state's flags, the
 * model's settings and preview revision, and the heights caught from the notification hub. The
 * delayed steps run on the fixture's m_clock: a case stops a millisecond short of a step, checks,
 * then lands on it. Two Quick Look cases also wait in real time, because the preview window
 * appears through the event loop.
 */
#include "Animations.h"
#include "AppSettings.h"
#include "LivePreview.h"
#include "ModelTestFixture.h"
#include "NotificationHub.h"
#include "NotificationLog.h"
#include "NotificationNames.h"
#include "OutputActions.h"
#include "PanelActions.h"
#include "PanelHeightPublisher.h"
#include "PanelState.h"
#include "PreviewWindowController.h"
#include "QuickLookWindowPresenter.h"

#include <QSignalSpy>
#include <QTest>

using Flag = PanelState::Flag;
using Measure = PanelState::Measure;
using Dropdown = PanelState::Dropdown;

// What happens between the request to restore a dropdown and the moment its delay runs out. The
// restore has to judge the state at that later moment, not the state at the time of the request.
enum class AtFireTime { nothing, preferencesOpen, auraOpen };

// The compact dropdowns' state and the actions the panel's controls and keys share, on the virtual
// clock: what reopens after Quick Look, the stepped frame-mode switch and its height post, the
// shadow switch, the review card's hold and the shortcut sheet.
class TestPanelActions : public QObject, private ModelTestFixture
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this once, before the first init(), so the setting holds for the cases that
    // follow.
    void initTestCase() { Animations::setEnabled(false); }
    void init();
    void cleanup();

    void namesTheOpenDropdowns_data();
    void namesTheOpenDropdowns();
    void closesEveryDropdown();
    void restoresTheRememberedDropdown_data();
    void restoresTheRememberedDropdown();

    void frameModeSwitchesInSteps_data();
    void frameModeSwitchesInSteps();
    void theSectionHeightIsFrozenBeforeTheFlagTurns();
    void theNewHeightIsPostedAtTheEnd_data();
    void theNewHeightIsPostedAtTheEnd();
    void aSecondRequestDuringTheSwitchIsIgnored();
    void theModeAlreadySetIsIgnored();
    void aPresetDuringTheSwitchKeepsItsFrameMode_data();
    void aPresetDuringTheSwitchKeepsItsFrameMode();

    void shadowSwitch_data();
    void shadowSwitch();

    void quickLookWithoutAFramedPreviewDoesNothing();
    void quickLookRemembersTheOpenDropdown_data();
    void quickLookRemembersTheOpenDropdown();

    void reviewHoldStaysBalanced_data();
    void reviewHoldStaysBalanced();
    void cheatSheetClosesTheDropdown();

private:
    // A framed preview of the test photo on screen.
    void renderPreview();
    // At most one argument may be true, because PanelState holds a single open dropdown. With all
    // three false, whichever dropdown was open is closed.
    void setDropdowns(bool format, bool aura, bool blackAndWhite);

    // Declared in the order they are built. The publisher is made from the state and the actions
    // from both, so destruction in reverse order takes each user away before what it uses.
    std::unique_ptr<PanelState> m_panel;
    std::unique_ptr<PanelHeightPublisher> m_heights;
    std::unique_ptr<PanelActions> m_actions;
    // The heights of menuPreferredHeightDidChange, oldest first; init() empties the list before it
    // subscribes.
    QList<double> m_posted;
};

void TestPanelActions::init()
{
    setUpModelTest();
    m_photo = photoFixture("photo.jpg", 600, 400);
    // The lines below dereference m_model, so they have to stay after this call.
    makePixelModel();
    m_model->outputActions().setQuickLookPresenter(quickLookWindowPresenter());
    m_model->livePreview().setPreviewSourceURL(m_photo);
    m_panel = std::make_unique<PanelState>();
    // A fixed 2000 instead of a figure from the machine keeps the expected heights the same
    // everywhere. The cases here measure 700 to 1000, well below it.
    m_heights = std::make_unique<PanelHeightPublisher>(*m_model, *m_panel, [] { return 2000.0; });
    m_actions = std::make_unique<PanelActions>(*m_model, *m_panel, *m_heights);
    // With content measured at 800 over a popover of 600, the first forced post is 800, the figure
    // theNewHeightIsPostedAtTheEnd() starts from.
    m_model->settings().setPopoverHeight(600);
    m_panel->setMeasure(Measure::measuredContentHeight, 800);

    // As the panel does: the frame rows follow the setting unless a switch is under way.
    connect(&m_model->settings(), &AppSettings::doubleBorderEnabledChanged, m_panel.get(), [this](bool on) {
        // During a switch the actions turn the two rows on at their own times, so this handler has
        // to stay out. Otherwise both rows would show at 0 s together with the setting, and the
        // steps at 0.08 s and 0.18 s would vanish. It also means the flag must be set before the
        // setting changes.
        if (!m_panel->flag(Flag::isFrameModeTransitionAnimating)) {
            m_panel->setFlag(Flag::isDoubleBorderSecondaryVisible, on);
            m_panel->setFlag(Flag::isDoubleBorderSwapControlVisible, on);
        }
    });
    m_posted.clear();
    NotificationHub::shared().subscribe(QString::fromLatin1(Notifications::menuPreferredHeightDidChange),
        m_panel.get(), [this](const QVariantMap& info) { m_posted.append(info.value("height").toDouble()); });
}

void TestPanelActions::cleanup()
{
    // The controller is shared by the whole process. A window opened by a Quick Look case would
    // still be up in a later one and break the check that no window is shown.
    PreviewWindowController::shared().hide();
    m_actions.reset();
    m_heights.reset();
    m_panel.reset();
    // Renders still under way work for this model, so they have to end before tearDownModelTest()
    // takes it away. Without a model there is nothing to wait for.
    if (m_model)
        m_model->livePreview().waitForPreviewRenders();
    tearDownModelTest();
}

void TestPanelActions::renderPreview()
{
    // The refresh is only scheduled here. QTRY_VERIFY then keeps the event loop turning until the
    // framed picture is there or its timeout passes; on failure it leaves this helper, not the
    // test that called it.
    m_model->livePreview().schedulePreviewRefresh(false);
    settle();
    QTRY_VERIFY(!m_model->livePreview().previewBorderedImage().isNull());
}

void TestPanelActions::setDropdowns(bool format, bool aura, bool blackAndWhite)
{
    // With two true arguments the conditional below would quietly take the first, and the case
    // would test something other than its row says.
    QVERIFY(int(format) + int(aura) + int(blackAndWhite) <= 1);
    m_panel->setOpenDropdown(format ? std::optional(Dropdown::format)
            : aura                  ? std::optional(Dropdown::aura)
            : blackAndWhite         ? std::optional(Dropdown::blackAndWhite)
                                    : std::nullopt);
}

void TestPanelActions::namesTheOpenDropdowns_data()
{
    QTest::addColumn<bool>("format");
    QTest::addColumn<bool>("aura");
    QTest::addColumn<bool>("blackAndWhite");
    // Three fields in the order format, aura, black and white, split by two bars. An open dropdown
    // fills its own field, so black and white alone gives "||bw".
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("restoreID"); // empty: none
    QTest::newRow("none open keeps both separators") << false << false << false << "||"
                                                     << "";
    QTest::newRow("format") << true << false << false << "format||"
                            << "format";
    // Aura shows up in the key like the others, but it yields no restore ID.
    QTest::newRow("aura is never remembered") << false << true << false << "|aura|"
                                              << "";
    QTest::newRow("black and white") << false << false << true << "||bw"
                                     << "blackAndWhite";
}

void TestPanelActions::namesTheOpenDropdowns()
{
    QFETCH(bool, format);
    QFETCH(bool, aura);
    QFETCH(bool, blackAndWhite);
    QFETCH(QString, key);
    QFETCH(QString, restoreID);
    setDropdowns(format, aura, blackAndWhite);
    QCOMPARE(m_actions->compactDropdownPresentationKey(), key);
    QCOMPARE(m_actions->isAnyCompactDropdownPresented(), format || aura || blackAndWhite);
    // An empty text in the row stands for no ID at all: the method has to answer nullopt, not an
    // empty string.
    QCOMPARE(m_actions->currentCompactPopoverRestoreID(),
        restoreID.isEmpty() ? std::nullopt : std::optional(restoreID));
}

void TestPanelActions::closesEveryDropdown()
{
    // Each dropdown gets its own pass, so a close that forgot one of the three would fail while
    // that one is open.
    for (const Dropdown open : {Dropdown::format, Dropdown::aura, Dropdown::blackAndWhite}) {
        m_panel->setOpenDropdown(open);
        m_actions->closeCompactDropdowns();
        QVERIFY(!m_actions->isAnyCompactDropdownPresented());
    }
    QVERIFY(!m_actions->isAnyCompactDropdownPresented());
    QCOMPARE(m_actions->compactDropdownPresentationKey(), QStringLiteral("||"));
}

void TestPanelActions::restoresTheRememberedDropdown_data()
{
    QTest::addColumn<QString>("pending"); // empty: no request
    QTest::addColumn<AtFireTime>("atFireTime");
    QTest::addColumn<bool>("format");
    QTest::addColumn<bool>("blackAndWhite");
    QTest::newRow("format comes back") << "format" << AtFireTime::nothing << true << false;
    QTest::newRow("black and white comes back") << "blackAndWhite" << AtFireTime::nothing << false << true;
    // currentCompactPopoverRestoreID() gives no ID for aura, so this request is set by hand. Even
    // then it must open nothing.
    QTest::newRow("aura is never restored") << "aura" << AtFireTime::nothing << false << false;
    QTest::newRow("dropped when the preferences opened meanwhile")
        << "format" << AtFireTime::preferencesOpen << false << false;
    QTest::newRow("dropped when another dropdown opened meanwhile")
        << "blackAndWhite" << AtFireTime::auraOpen << false << false;
    QTest::newRow("no request, nothing") << "" << AtFireTime::nothing << false << false;
}

void TestPanelActions::restoresTheRememberedDropdown()
{
    QFETCH(QString, pending);
    QFETCH(AtFireTime, atFireTime);
    QFETCH(bool, format);
    QFETCH(bool, blackAndWhite);
    if (!pending.isEmpty())
        m_panel->presentation().setPendingCompactPopoverRestoreID(pending);

    // Starts a delay of 0.1 s on the virtual clock. The checks that follow look at once, at 0.099
    // s and at 0.1 s.
    m_actions->restoreCompactPopoverIfNeeded(0.1);
    // Consumed at once, whatever happens when it fires.
    QCOMPARE(m_panel->presentation().pendingCompactPopoverRestoreID(), std::nullopt);
    // The state changes only after the request was made, inside the delay, so a check done at the
    // time of the request would miss it.
    m_panel->setFlag(Flag::showPreferences, atFireTime == AtFireTime::preferencesOpen);
    if (atFireTime == AtFireTime::auraOpen)
        m_panel->setOpenDropdown(Dropdown::aura);
    // One millisecond short of the delay nothing may have come back, in whichever row.
    m_clock.advanceSeconds(0.099);
    QVERIFY(!m_panel->isDropdownOpen(Dropdown::format) && !m_panel->isDropdownOpen(Dropdown::blackAndWhite));

    // 0.099 + 0.001 reaches 0.1 s: the restore is due at the exact end of the delay, not after it.
    m_clock.advanceSeconds(0.001);
    QCOMPARE(m_panel->isDropdownOpen(Dropdown::format), format);
    QCOMPARE(m_panel->isDropdownOpen(Dropdown::blackAndWhite), blackAndWhite);
    // A dropdown opened meanwhile stays open. The dropped restore must not close it or swap it for
    // the remembered one.
    QCOMPARE(m_panel->isDropdownOpen(Dropdown::aura), atFireTime == AtFireTime::auraOpen);
}

// Each row looks at one instant, in seconds after the request. Turning on: the setting at 0, the
// second row at 0.08, the swap control at 0.18, the render at 0.24, the end at 0.34. Turning off:
// both rows go at 0, the setting at 0.14, the render at 0.22, the end at 0.34. Rows a millisecond
// apart pin a step to its time from both sides.
void TestPanelActions::frameModeSwitchesInSteps_data()
{
    QTest::addColumn<bool>("turnOn");
    QTest::addColumn<double>("at");
    QTest::addColumn<bool>("setting");
    QTest::addColumn<bool>("secondRow");
    QTest::addColumn<bool>("swapControl");
    QTest::addColumn<bool>("switching");
    // How far the preview revision has risen since the request. It stops at 1, so a whole switch
    // costs one render, not one per step.
    QTest::addColumn<int>("renders");
    QTest::newRow("on: the setting at once, its rows hidden")
        << true << 0.0 << true << false << false << true << 0;
    QTest::newRow("on: no second row before 0.08") << true << 0.079 << true << false << false << true << 0;
    QTest::newRow("on: the second row at 0.08") << true << 0.08 << true << true << false << true << 0;
    QTest::newRow("on: no swap control before 0.18") << true << 0.179 << true << true << false << true << 0;
    QTest::newRow("on: the swap control at 0.18") << true << 0.18 << true << true << true << true << 0;
    QTest::newRow("on: no render before 0.24") << true << 0.239 << true << true << true << true << 0;
    QTest::newRow("on: the render at 0.24") << true << 0.24 << true << true << true << true << 1;
    QTest::newRow("on: still switching before 0.34") << true << 0.339 << true << true << true << true << 1;
    QTest::newRow("on: done at 0.34") << true << 0.34 << true << true << true << false << 1;
    QTest::newRow("off: both rows hide at once, the setting waits")
        << false << 0.0 << true << false << false << true << 0;
    QTest::newRow("off: the setting still on before 0.14")
        << false << 0.139 << true << false << false << true << 0;
    QTest::newRow("off: the setting off at 0.14") << false << 0.14 << false << false << false << true << 0;
    QTest::newRow("off: no render before 0.22") << false << 0.219 << false << false << false << true << 0;
    QTest::newRow("off: the render at 0.22") << false << 0.22 << false << false << false << true << 1;
    QTest::newRow("off: done at 0.34") << false << 0.34 << false << false << false << false << 1;
}

void TestPanelActions::frameModeSwitchesInSteps()
{
    QFETCH(bool, turnOn);
    QFETCH(double, at);
    QFETCH(bool, setting);
    QFETCH(bool, secondRow);
    QFETCH(bool, swapControl);
    QFETCH(bool, switching);
    QFETCH(int, renders);
    // The opposite mode comes first, because a request for the mode already set is ignored. When
    // this turns the setting on, the handler from init() shows both rows, so the "off" rows of the
    // table start with two visible ones.
    m_model->settings().setDoubleBorderEnabled(!turnOn);
    // Read after the preparation above, so only what the switch itself adds is counted.
    const qint64 revision = m_model->livePreview().previewRevision();
    const Clock::TimePoint start = m_clock.now();

    m_actions->setDoubleBorderEnabledFromUI(turnOn);
    // Set with the request, before the clock moves. The hold outlasts the switch: it ends at 0.72
    // s and the switch at 0.34 s, so unforced height posts stay back for another 0.38 s.
    QCOMPARE(m_panel->suppressHeightPublishUntil, start + seconds(0.72));
    m_clock.advanceSeconds(at);
    QCOMPARE(m_model->settings().doubleBorderEnabled(), setting);
    QCOMPARE(m_panel->flag(Flag::isDoubleBorderSecondaryVisible), secondRow);
    QCOMPARE(m_panel->flag(Flag::isDoubleBorderSwapControlVisible), swapControl);
    QCOMPARE(m_panel->flag(Flag::isFrameModeTransitionAnimating), switching);
    // The frozen height lasts just as long as the switching flag.
    QCOMPARE(m_panel->frozenIOSectionHeight.has_value(), switching);
    QCOMPARE(m_model->livePreview().previewRevision() - revision, renders);
}

void TestPanelActions::theSectionHeightIsFrozenBeforeTheFlagTurns()
{
    // In the detached window the preview area shrinks once two frames are on (240 -> 210 here): the
    // frozen height is the one from before the switch.
    m_model->settings().setDetachedWindowMode(true);
    // At 700 the two modes give different heights, 240 with one frame and 210 with two, so a
    // height frozen too late would be seen.
    m_panel->setMeasure(Measure::measuredContentHeight, 700);
    const double before = m_heights->previewContainerHeight();
    QCOMPARE(before, 240.0);
    // Each turn of the switching flag, with the frozen height as it stands at that very moment.
    // Reading it inside the signal shows the order: had the flag turned first, the first entry
    // would hold no height.
    QList<std::pair<bool, std::optional<double>>> seen;
    connect(m_panel.get(), &PanelState::flagChanged, this, [&](Flag which, bool on) {
        if (which == Flag::isFrameModeTransitionAnimating)
            seen.append({on, m_panel->frozenIOSectionHeight});
    });

    m_actions->setDoubleBorderEnabledFromUI(true);
    // The setting is on from the start, so the live height has already dropped to 210 while the
    // frozen one still says 240.
    QCOMPARE(m_heights->previewContainerHeight(), 210.0);
    m_clock.advanceSeconds(0.34);
    // The end keeps the same order as the start: the frozen height is already gone when the flag
    // turns off.
    const QList<std::pair<bool, std::optional<double>>> expected {{true, before}, {false, std::nullopt}};
    QCOMPARE(seen, expected);
}

void TestPanelActions::theNewHeightIsPostedAtTheEnd_data()
{
    QTest::addColumn<bool>("detached");
    QTest::newRow("popover") << false;
    QTest::newRow("detached window posts nothing") << true;
}

void TestPanelActions::theNewHeightIsPostedAtTheEnd()
{
    QFETCH(bool, detached);
    m_model->settings().setDetachedWindowMode(detached);
    // A forced post sets the starting point: 800 in the popover, nothing in the detached window.
    m_heights->publishPreferredHeightIfNeeded(true);
    const QList<double> before = m_posted;

    m_actions->setDoubleBorderEnabledFromUI(true);
    // At 0.2 s the second row (0.08) and the swap control (0.18) are in, and the end (0.34) is
    // still ahead.
    m_clock.advanceSeconds(0.2);
    // The panel grew with the second row; while the switch runs the measurement is not posted.
    m_panel->setMeasure(Measure::measuredContentHeight, 900);
    // The hold set by the request runs until 0.72 s, so this unforced post is dropped and the 900
    // has to wait for the end of the switch.
    m_heights->publishPreferredHeightIfNeeded(false);
    // 0.2 + 0.139 = 0.339 s, one millisecond before the end.
    m_clock.advanceSeconds(0.139);
    QCOMPARE(m_posted, before);

    m_clock.advanceSeconds(0.001);
    QCOMPARE(m_posted, detached ? QList<double> {} : (QList<double> {800, 900}));
    // Unforced posts are still held back after the switch ended.
    m_clock.advanceSeconds(0.1);
    // It is 0.44 s now: the switch is over, but the hold until 0.72 s is not. 1000 is far enough
    // from the 900 posted last that its size is no reason to skip it.
    m_panel->setMeasure(Measure::measuredContentHeight, 1000);
    m_heights->publishPreferredHeightIfNeeded(false);
    QCOMPARE(m_posted.size(), detached ? 0 : 2);
}

void TestPanelActions::aSecondRequestDuringTheSwitchIsIgnored()
{
    const Clock::TimePoint start = m_clock.now();
    m_actions->setDoubleBorderEnabledFromUI(true);
    // 0.15 s falls between the second row and the swap control, in the middle of the first switch.
    m_clock.advanceSeconds(0.15);
    m_actions->setDoubleBorderEnabledFromUI(false);
    // A second request that was taken would have moved the hold to 0.15 + 0.72 = 0.87 s.
    QCOMPARE(m_panel->suppressHeightPublishUntil, start + seconds(0.72));
    // 0.15 + 0.19 = 0.34 s: the first switch ends on its own schedule, not delayed by the second
    // request.
    m_clock.advanceSeconds(0.19);
    QVERIFY(!m_panel->flag(Flag::isFrameModeTransitionAnimating));
    // Leaves time for late steps of the ignored request. Turning off would have cleared the
    // setting 0.14 s after it, at 0.29 s.
    m_clock.advanceSeconds(1);
    QVERIFY(m_model->settings().doubleBorderEnabled());
    QVERIFY(m_panel->flag(Flag::isDoubleBorderSecondaryVisible));
    QVERIFY(m_panel->flag(Flag::isDoubleBorderSwapControlVisible));

    // Once it has ended the next request is taken.
    m_actions->setDoubleBorderEnabledFromUI(false);
    QVERIFY(m_panel->flag(Flag::isFrameModeTransitionAnimating));
}

void TestPanelActions::theModeAlreadySetIsIgnored()
{
    const qint64 revision = m_model->livePreview().previewRevision();
    // The settings start with one frame, so this asks for what is already there.
    m_actions->setDoubleBorderEnabledFromUI(false);
    QVERIFY(!m_panel->flag(Flag::isFrameModeTransitionAnimating));
    QVERIFY(!m_panel->frozenIOSectionHeight);
    // distantPast() means that no hold was set. An ignored request must not keep later height
    // posts back.
    QCOMPARE(m_panel->suppressHeightPublishUntil, Clock::distantPast());
    m_clock.advanceSeconds(1);
    QCOMPARE(m_model->livePreview().previewRevision(), revision);
}

void TestPanelActions::aPresetDuringTheSwitchKeepsItsFrameMode_data()
{
    QTest::addColumn<bool>("presetHasTwoFrames");
    // Seconds after the request to turn off. The setting goes off at 0.14, so 0 and 0.1 fall
    // before that step and 0.2 after it.
    QTest::addColumn<double>("presetAt");
    QTest::newRow("two frames before the setting turns off") << true << 0.1;
    QTest::newRow("two frames at once") << true << 0.0;
    QTest::newRow("one frame") << false << 0.1;
    QTest::newRow("two frames after the setting turned off") << true << 0.2;
}

void TestPanelActions::aPresetDuringTheSwitchKeepsItsFrameMode()
{
    QFETCH(bool, presetHasTwoFrames);
    QFETCH(double, presetAt);
    AppSettings& settings = m_model->settings();
    settings.setDoubleBorderEnabled(true);
    // Taken before the switch starts and then edited. The width of 77 is a marker: finding it at
    // the end shows that the rest of the preset was applied too.
    PresetData preset = settings.currentPresetSnapshot();
    preset.doubleBorderEnabled = presetHasTwoFrames;
    preset.primaryWidthPixel = 77;

    m_actions->setDoubleBorderEnabledFromUI(false);
    m_clock.advanceSeconds(presetAt);
    // With two frames applied before 0.14 s, the step that turns the setting off is still pending.
    // It must not undo the frame mode the preset has just chosen.
    settings.apply(preset, [] {});
    // The request hid both rows, and the handler from init() does nothing while the flag is on.
    // For a preset with two frames the end of the switch therefore has to bring the rows back
    // itself.
    m_clock.advanceSeconds(1);
    QCOMPARE(settings.doubleBorderEnabled(), presetHasTwoFrames);
    QCOMPARE(settings.primaryWidthPixel(), 77);
    QVERIFY(!m_panel->flag(Flag::isFrameModeTransitionAnimating));
    // The rows show the mode the settings hold once the switch is over.
    QCOMPARE(m_panel->flag(Flag::isDoubleBorderSecondaryVisible), presetHasTwoFrames);
    QCOMPARE(m_panel->flag(Flag::isDoubleBorderSwapControlVisible), presetHasTwoFrames);
}

void TestPanelActions::shadowSwitch_data()
{
    QTest::addColumn<bool>("detached");
    QTest::addColumn<bool>("on");
    QTest::newRow("popover, on") << false << true;
    QTest::newRow("popover, off") << false << false;
    QTest::newRow("detached window, on") << true << true;
}

void TestPanelActions::shadowSwitch()
{
    QFETCH(bool, detached);
    QFETCH(bool, on);
    m_model->settings().setDetachedWindowMode(detached);
    // The opposite value first, so that the call below makes a real change.
    m_model->settings().setShadowEnabled(!on);
    const qint64 revision = m_model->livePreview().previewRevision();

    m_actions->toggleShadowEnabledFromUI(on);
    QCOMPARE(m_model->settings().shadowEnabled(), on);
    // The clock has not moved since the call, so now() is still the time of the request. Only the
    // popover gets the hold of 0.4 s, since the detached window posts no heights.
    QCOMPARE(
        m_panel->suppressHeightPublishUntil, detached ? Clock::distantPast() : m_clock.now() + seconds(0.4));
    // The render is there without any advance of the clock, unlike the frame-mode switch, which
    // waits 0.24 s or 0.22 s for it.
    QCOMPARE(m_model->livePreview().previewRevision() - revision, 1);
}

void TestPanelActions::quickLookWithoutAFramedPreviewDoesNothing()
{
    // The pending request and the open dropdown differ on purpose of the check: a call that went
    // on would replace "format" with "blackAndWhite".
    m_panel->presentation().setPendingCompactPopoverRestoreID(QStringLiteral("format"));
    m_panel->setOpenDropdown(Dropdown::blackAndWhite);
    const QString status = m_model->statusText();

    // init() set the source photo but nothing was rendered, so there is no framed picture to show.
    m_actions->openQuickLookPreview(false);
    QCOMPARE(m_panel->presentation().pendingCompactPopoverRestoreID(), QStringLiteral("format"));
    QCOMPARE(m_model->statusText(), status);
    // Real time, not the virtual clock: the window may appear only once events are handled, so a
    // check right after the call could pass too early.
    QTest::qWait(20);
    QVERIFY(!PreviewWindowController::shared().isPanelVisible());
}

void TestPanelActions::quickLookRemembersTheOpenDropdown_data()
{
    QTest::addColumn<bool>("format");
    QTest::addColumn<bool>("aura");
    QTest::addColumn<bool>("blackAndWhite");
    QTest::addColumn<QString>("remembered"); // empty: none
    QTest::newRow("black and white") << false << false << true << "blackAndWhite";
    QTest::newRow("format") << true << false << false << "format";
    QTest::newRow("aura is not remembered") << false << true << false << "";
    QTest::newRow("none open clears an old request") << false << false << false << "";
}

void TestPanelActions::quickLookRemembersTheOpenDropdown()
{
    QFETCH(bool, format);
    QFETCH(bool, aura);
    QFETCH(bool, blackAndWhite);
    QFETCH(QString, remembered);
    // Without a framed picture the call below would do nothing and leave the old request in place.
    renderPreview();
    // Each row starts with a leftover request. An open format or black-and-white dropdown has to
    // replace it; aura, or no dropdown, has to clear it.
    m_panel->presentation().setPendingCompactPopoverRestoreID(QStringLiteral("format"));
    setDropdowns(format, aura, blackAndWhite);

    m_actions->openQuickLookPreview(false);
    QCOMPARE(m_panel->presentation().pendingCompactPopoverRestoreID(),
        remembered.isEmpty() ? std::nullopt : std::optional(remembered));
    QTRY_VERIFY(PreviewWindowController::shared().isPanelVisible());

    // The panel comes back: the remembered dropdown opens again, once.
    m_actions->closeCompactDropdowns();
    m_actions->restoreCompactPopoverIfNeeded(0.05);
    m_clock.advanceSeconds(0.05);
    QCOMPARE(m_panel->isDropdownOpen(Dropdown::format), remembered == QLatin1String("format"));
    QCOMPARE(m_panel->isDropdownOpen(Dropdown::blackAndWhite), remembered == QLatin1String("blackAndWhite"));
    QVERIFY(!m_panel->isDropdownOpen(Dropdown::aura));
}

void TestPanelActions::reviewHoldStaysBalanced_data()
{
    QTest::addColumn<bool>("detached");
    QTest::addColumn<QString>("visibility"); // v: the card shows, h: it goes
    QTest::addColumn<QStringList>("posted");
    const QString suspend = QString::fromLatin1(Notifications::suspendPopoverAutoClose);
    const QString resume = QString::fromLatin1(Notifications::resumePopoverAutoClose);
    QTest::newRow("shown twice holds once") << false << "vv" << QStringList {suspend};
    // In "vvhh" the first v posts suspend and sets the flag, and the second finds it set. The
    // first h posts resume and clears the flag, and the second finds nothing to release.
    QTest::newRow("hidden twice releases once") << false << "vvhh" << QStringList {suspend, resume};
    QTest::newRow("hidden without a hold posts nothing") << false << "h" << QStringList {};
    QTest::newRow("shown again holds again") << false << "vhv" << QStringList {suspend, resume, suspend};
    QTest::newRow("the detached window posts nothing") << true << "vvhv" << QStringList {};
}

void TestPanelActions::reviewHoldStaysBalanced()
{
    QFETCH(bool, detached);
    QFETCH(QString, visibility);
    QFETCH(QStringList, posted);
    m_model->settings().setDetachedWindowMode(detached);
    // Made after the settings change and before the first step, so it holds what the steps post
    // and nothing else.
    NotificationLog log {Notifications::suspendPopoverAutoClose, Notifications::resumePopoverAutoClose};
    for (const QChar step : visibility)
        m_actions->updateReviewPromptAutoCloseSuspension(step == QLatin1Char('v'));
    QCOMPARE(log.events(), posted);
    // The flag follows the last step: held after "vhv", released after "vvhh", and not set at all
    // in the detached window.
    QCOMPARE(m_panel->flag(Flag::isReviewPromptAutoCloseSuspended),
        !detached && visibility.endsWith(QLatin1Char('v')));
}

void TestPanelActions::cheatSheetClosesTheDropdown()
{
    // One dropdown is open beforehand, so that presenting the sheet has something to close.
    setDropdowns(true, false, false);

    m_actions->presentShortcutCheatSheet();
    QVERIFY(!m_actions->isAnyCompactDropdownPresented());
    QVERIFY(m_panel->flag(Flag::isShortcutCheatSheetVisible));

    m_actions->dismissShortcutCheatSheet();
    QVERIFY(!m_panel->flag(Flag::isShortcutCheatSheetVisible));
}

// Supplies main() with the application object that windows and the event loop need. The moc file
// is included below because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestPanelActions)
#include "TestPanelActions.moc"
