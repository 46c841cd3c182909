/*
 * Runs the editor's host between a real model and a panel widget: tests emit a screen's signals or
 * set panel flags, then read the result from the session's draft, the live preview, the panel
 * state and the screens. init() builds model, panel state, session and host in that order because
 * the later ones hold references to the earlier ones. Tests that need an open editor call
 * openEditor(), which renders a photo at exposure 0.5 before it sets the visible flag. The
 * embedded screen and the one in the large window share the panel state, and which of them shows
 * depends on whether the window has reached the screen.
 */
#include "Animations.h"
#include "ImageEditCompareController.h"
#include "ImageEditCopyPasteStore.h"
#include "ImageEditPreviewCard.h"
#include "ImageEditWorkspaceOverlay.h"
#include "ImageEditWorkspaceView.h"
#include "ImageEditZoom.h"
#include "L10n.h"
#include "LivePreview.h"
#include "ModelTestFixture.h"
#include "PanelState.h"
#include "PreviewImageEditFullscreenWindow.h"
#include "PreviewImageEditFullscreenWindowPresenter.h"
#include "PreviewImageEditHost.h"
#include "PreviewImageEditSession.h"
#include "PreviewSession.h"

#include <QSignalSpy>
#include <QTest>

using Flag = PanelState::Flag;
using Measure = PanelState::Measure;

// The editor as the panel hosts it, over a real model: what the screen is given, and where each of
// its callbacks goes.
class TestPreviewImageEditHost : public QObject, private ModelTestFixture
{
    Q_OBJECT
private Q_SLOTS:
    // Visibility is checked right after a flag changes, which a running animation could still be
    // holding back.
    void initTestCase() { Animations::setEnabled(false); }
    void init();
    void cleanup();

    void aPhotoWithoutANameIsTheLivePreview();
    void beforePicturesOfAnotherPhotoAreNotGiven();
    void withoutAPreviewNothingIsCompared();
    void pasteTakesTheBufferAndItsTab();
    void copyTakesTheModelsAdjustments();
    void resetIsUndoneByCancelAndKeptByDone_data();
    void resetIsUndoneByCancelAndKeptByDone();
    void editsReachTheDraftAndTheModel();
    void theEmbeddedScreenStaysUntilTheWindowShows();
    void closingFromTheLargeWindowClosesIt();
    void theZoomToggleActsOnTheShownScreenOnly();

private:
    void openEditor();
    ImageEditWorkspaceView* screen() const { return m_host->embeddedWorkspace(); }
    // Everything but the exposure is neutral, so whole settings can be compared and not just the
    // one value.
    static ImageEditSettings withExposure(double exposure)
    {
        ImageEditSettings settings = ImageEditSettings::neutral();
        settings.exposure = exposure;
        return settings;
    }

    std::unique_ptr<PanelState> m_panel;
    std::unique_ptr<PreviewImageEditSession> m_session;
    std::unique_ptr<QWidget> m_panelWidget;
    // A plain pointer, since the panel widget owns the host; it is valid only between init() and
    // the reset of that widget in cleanup().
    PreviewImageEditHost* m_host = nullptr;
};

void TestPreviewImageEditHost::init()
{
    setUpModelTest();
    makePixelModel();
    m_panel = std::make_unique<PanelState>();
    m_session = std::make_unique<PreviewImageEditSession>(*m_model, *m_panel);
    m_panelWidget = std::make_unique<QWidget>();
    m_panelWidget->resize(620, 900);
    m_host = new PreviewImageEditHost(*m_model, *m_panel, *m_session, m_panelWidget.get());
    // isVisible() is true only if every ancestor is shown too, so the overlay checks depend on the
    // panel being shown here.
    m_panelWidget->show();
    m_session->panelDidAppear();
}

void TestPreviewImageEditHost::cleanup()
{
    // Tears down in the reverse order of init(): the widget deletes the host, which refers to the
    // session, the panel state and the model, and the session goes before the two it refers to.
    m_panelWidget.reset();
    m_host = nullptr;
    m_session.reset();
    m_panel.reset();
    tearDownModelTest();
}

void TestPreviewImageEditHost::openEditor()
{
    m_photo = photoFixture("harbour.jpg", 90, 60);
    // Set before the photo is rendered and before the session reads the model; this 0.5 is the
    // value that Cancel returns to in the tests below.
    m_model->livePreview().setPreviewImageEditSettings(withExposure(0.5), false);
    m_model->livePreview().setPreviewSourceURL(m_photo);
    m_model->livePreview().schedulePreviewRefresh(false);
    // The refresh is only scheduled above, so the test waits for it and then delivers what is
    // still posted before it looks at the picture.
    settle();
    QCoreApplication::sendPostedEvents();
    QVERIFY(!m_model->livePreview().previewBorderedImage().isNull());
    // Copies the model's settings into the draft. The flag comes last, so the editor opens with
    // its picture and its draft in place.
    m_session->syncPreviewImageEditStateFromModel();
    m_panel->setFlag(Flag::isPreviewImageEditVisible, true);
}

void TestPreviewImageEditHost::aPhotoWithoutANameIsTheLivePreview()
{
    // No preview source has been set yet, so the name is empty and both the host and the screen
    // fall back to the translated label.
    QVERIFY(m_model->previewSession().previewSourceName().isEmpty());
    QCOMPARE(m_host->imageName(), L10n::t(L10nKey::livePreview));
    QCOMPARE(screen()->imageName(), L10n::t(L10nKey::livePreview));
    // A photo of the preview session has its file's name.
    m_model->previewSession().setPreviewSources({photoFixture(QStringLiteral("harbour.jpg"), 90, 60)});
    settle();
    QCOMPARE(m_model->previewSession().previewSourceName(), QStringLiteral("harbour.jpg"));
    QCOMPARE(screen()->imageName(), QStringLiteral("harbour.jpg"));
}

void TestPreviewImageEditHost::beforePicturesOfAnotherPhotoAreNotGiven()
{
    openEditor();
    ImageEditCompareController& compare = m_host->compareController();
    QImage before(40, 30, QImage::Format_RGB32);
    before.fill(Qt::gray);
    // Differs from the open photo's path, and that alone must hold the pictures back, although
    // both are set and valid.
    compare.setBaselineSourcePath(QStringLiteral("/elsewhere/other.jpg"));
    compare.setBeforeBorderedPreview(before);
    compare.setBeforeImageOnlyPreview(before);
    m_panel->setFlag(Flag::isPreviewImageEditShowingBefore, true);

    QVERIFY(screen()->beforeBorderedPreview().isNull());
    QVERIFY(screen()->beforeImageOnlyPreview().isNull());
    QVERIFY(!screen()->compareRenderable());
    // With no usable picture, a pending refresh is what turns the empty comparison into a loading
    // state; without one neither is shown.
    compare.setBaselineNeedsRefresh(true);
    QVERIFY(screen()->compareLoadingVisible());
    compare.setBaselineNeedsRefresh(false);
    QVERIFY(!screen()->compareLoadingVisible());

    // The same pictures for this photo are given and can be drawn.
    compare.setBaselineSourcePath(m_photo.toLocalFile());
    // Only the path has changed since the first checks. The pictures set earlier are now passed on
    // without being set again.
    QVERIFY(!screen()->beforeBorderedPreview().isNull());
    QVERIFY(screen()->compareRenderable());
    QVERIFY(!screen()->compareLoadingVisible());
}

void TestPreviewImageEditHost::withoutAPreviewNothingIsCompared()
{
    ImageEditCompareController& compare = m_host->compareController();
    QImage before(40, 30, QImage::Format_RGB32);
    before.fill(Qt::gray);
    // The source and the baseline path agree here and a refresh is pending, so the missing preview
    // is the one reason left for showing neither a comparison nor a loading state.
    m_model->livePreview().setPreviewSourceURL(QUrl::fromLocalFile(QStringLiteral("/nowhere/lost.jpg")));
    compare.setBaselineSourcePath(QStringLiteral("/nowhere/lost.jpg"));
    compare.setBeforeBorderedPreview(before);
    compare.setBaselineNeedsRefresh(true);
    m_panel->setFlag(Flag::isPreviewImageEditShowingBefore, true);
    QVERIFY(m_model->livePreview().previewBorderedImage().isNull()
        && m_model->livePreview().previewOriginalImage().isNull());
    QVERIFY(!screen()->compareRenderable());
    QVERIFY(!screen()->compareLoadingVisible());
}

void TestPreviewImageEditHost::pasteTakesTheBufferAndItsTab()
{
    openEditor();
    const ImageEditSettings before = m_session->draft();
    QVERIFY(!screen()->canPasteSettings());
    // Emitted directly, past the disabled state of the command: with an empty buffer the host has
    // to leave both the draft and the tab alone.
    Q_EMIT screen()->pasteSettingsRequested();
    QCOMPARE(m_session->draft(), before);
    QCOMPARE(m_panel->previewImageEditSelectedTab, ImageEditWorkspaceTab::basics);

    // Carries two differences, so the comparison below shows that the whole set is pasted, while
    // the black and white switch decides which tab opens.
    ImageEditSettings blackAndWhite = withExposure(-0.25);
    blackAndWhite.blackAndWhiteEnabled = true;
    m_model->imageEditCopyPasteStore().copy(blackAndWhite);
    QVERIFY(screen()->canPasteSettings());
    Q_EMIT screen()->pasteSettingsRequested();
    QCOMPARE(m_session->draft(), blackAndWhite);
    // Pasting goes to the live preview as well as to the draft, as any other edit does.
    QCOMPARE(m_model->livePreview().previewImageEditSettings(), blackAndWhite);
    QCOMPARE(m_panel->previewImageEditSelectedTab, ImageEditWorkspaceTab::blackAndWhite);
    QCOMPARE(screen()->selectedTab(), ImageEditWorkspaceTab::blackAndWhite);
}

void TestPreviewImageEditHost::copyTakesTheModelsAdjustments()
{
    openEditor();
    Q_EMIT screen()->copySettingsRequested();
    const std::optional<ImageEditSettings> copied = m_model->imageEditCopyPasteStore().copiedSettings();
    QVERIFY(copied);
    QCOMPARE(*copied, m_session->draft());
    // The 0.5 comes from openEditor(), so the buffer holds real adjustments and not two equal
    // neutral sets.
    QCOMPARE(copied->exposure, 0.5);
    // The buffer outlives the session: after Done it still pastes.
    Q_EMIT screen()->doneRequested();
    // The buffer belongs to the model, which is why ending the edit does not empty it.
    QVERIFY(m_model->imageEditCopyPasteStore().copiedSettings());
}

void TestPreviewImageEditHost::resetIsUndoneByCancelAndKeptByDone_data()
{
    QTest::addColumn<bool>("done");
    QTest::newRow("cancel") << false;
    QTest::newRow("done") << true;
}

void TestPreviewImageEditHost::resetIsUndoneByCancelAndKeptByDone()
{
    QFETCH(bool, done);
    openEditor();
    Q_EMIT screen()->resetSettingsRequested();
    // Resetting takes effect in the model at once; Done or Cancel then decides whether it stays.
    QCOMPARE(m_model->livePreview().previewImageEditSettings(), ImageEditSettings::neutral());
    QCOMPARE(screen()->settings(), ImageEditSettings::neutral());
    if (done)
        Q_EMIT screen()->doneRequested();
    else
        Q_EMIT screen()->cancelRequested();
    QVERIFY(!m_panel->flag(Flag::isPreviewImageEditVisible));
    // Done keeps the neutral settings, and Cancel puts back the exposure of 0.5 that was there
    // when the editor opened.
    QCOMPARE(m_model->livePreview().previewImageEditSettings(),
        done ? ImageEditSettings::neutral() : withExposure(0.5));
}

void TestPreviewImageEditHost::editsReachTheDraftAndTheModel()
{
    openEditor();
    Q_EMIT screen()->settingsWritten(withExposure(1.25));
    QCOMPARE(m_session->draft().exposure, 1.25);
    QCOMPARE(m_model->livePreview().previewImageEditSettings().exposure, 1.25);
    QCOMPARE(screen()->settings().exposure, 1.25);
    // Out of range, the draft holds the clamped value, and so does the screen.
    ImageEditSettings wild = withExposure(1e9);
    // The expected value comes from clamped() itself, so the test holds whatever the limits are.
    // The screen must show the limited value and not the one it sent.
    Q_EMIT screen()->settingsWritten(wild);
    QCOMPARE(screen()->settings(), wild.clamped());
    QCOMPARE(m_session->draft(), wild.clamped());
}

void TestPreviewImageEditHost::theEmbeddedScreenStaysUntilTheWindowShows()
{
    openEditor();
    QVERIFY(m_host->embeddedOverlay()->isVisible());
    // The inset is 8 in the normal layout and drops to 2 in the wide one, checked further down.
    QCOMPARE(m_host->embeddedOverlay()->inset(), 8.0);
    QVERIFY(!screen()->isExpandedLayout());

    // Asked for, the window is not yet on screen: the panel's screen stays, in the wide layout.
    Q_EMIT screen()->expandedLayoutWritten(true);
    QVERIFY(m_panel->flag(Flag::previewImageEditFullscreenPresented));
    QVERIFY(m_host->presenter()->isPresented());
    // The window's own screen exists as soon as the wish is set, before the window is exposed.
    QVERIFY(m_host->windowWorkspace());
    QVERIFY(m_host->windowWorkspace()->isExpandedLayout());
    // The window is exposed only once the event loop has run.
    QVERIFY(!m_panel->flag(Flag::previewImageEditFullscreenWindowVisible));
    QVERIFY(m_host->embeddedOverlay()->isVisible());
    QVERIFY(screen()->isExpandedLayout());
    QCOMPARE(m_host->embeddedOverlay()->inset(), 2.0);
    // Once it is, the window alone shows the editor.
    QTRY_VERIFY(m_panel->flag(Flag::previewImageEditFullscreenWindowVisible));
    // Two flags take part: the presented flag records the wish, and the window-visible flag, set
    // on exposure, is the one that hides the overlay.
    QVERIFY(!m_host->embeddedOverlay()->isVisible());

    // Minimised, the panel's screen comes back.
    m_host->presenter()->fullscreenWindow()->showMinimized();
    // QTRY_VERIFY keeps processing events until the condition holds or it times out, as the change
    // of window state arrives through the event loop.
    QTRY_VERIFY(!m_panel->flag(Flag::previewImageEditFullscreenWindowVisible));
    QVERIFY(m_host->embeddedOverlay()->isVisible());
}

void TestPreviewImageEditHost::closingFromTheLargeWindowClosesIt()
{
    openEditor();
    // Sets the wish through the panel state, where the test above uses the screen's signal; the
    // host has to react to either.
    m_panel->setFlag(Flag::previewImageEditFullscreenPresented, true);
    QVERIFY(m_host->windowWorkspace());
    // Done in the large window must clear the wish as well as the editor flag, or the window would
    // stay wanted after the edit has ended.
    Q_EMIT m_host->windowWorkspace()->doneRequested();
    QVERIFY(!m_panel->flag(Flag::isPreviewImageEditVisible));
    QVERIFY(!m_panel->flag(Flag::previewImageEditFullscreenPresented));
    QVERIFY(!m_panel->flag(Flag::previewImageEditFullscreenWindowVisible));
    QVERIFY(!m_host->presenter()->isPresented());
    QVERIFY(!m_host->embeddedOverlay()->isVisible());
}

void TestPreviewImageEditHost::theZoomToggleActsOnTheShownScreenOnly()
{
    openEditor();
    // Both screens write to this one measure, so a second toggle by the hidden screen would undo
    // or overwrite the first.
    const auto zoom = [this] { return m_panel->measure(Measure::previewImageEditWorkspaceZoom); };
    // 100 % as the given screen's own card reckons it.
    const auto pixelPerfect = [](ImageEditWorkspaceView* shown) {
        // Depends on the card's viewport and the screen's display scale, so the same picture gives
        // a different zoom in the panel and in the window.
        const ImageEditPreviewCard* card = shown->previewCard();
        return ImageEditZoom::pixelPerfectZoom(ImageEditPreviewCard::imageFitZoomScale(
            card->displayedImage(), card->viewport(), shown->displayScale()));
    };

    // In the large window: its screen toggles, the hidden one in the panel keeps still.
    m_panel->setFlag(Flag::previewImageEditFullscreenPresented, true);
    QTRY_VERIFY(m_panel->flag(Flag::previewImageEditFullscreenWindowVisible));
    ImageEditWorkspaceView* window = m_host->windowWorkspace();
    QVERIFY(window);
    // With equal viewports both screens would reckon the same zoom, and the result could not tell
    // which one had acted.
    QTRY_VERIFY(window->previewCard()->viewport() != screen()->previewCard()->viewport());
    {
        // The block ends this spy before the screens change roles and a second one of the same
        // name watches the window's screen.
        QSignalSpy hiddenWrites(screen(), &ImageEditWorkspaceView::previewZoomWritten);
        m_host->togglePreviewZoom();
        QCOMPARE(zoom(), pixelPerfect(window));
        QCOMPARE(hiddenWrites.size(), 0);
        // From the pixel-perfect zoom the toggle goes back to 1.0, the fitted size.
        m_host->togglePreviewZoom();
        QCOMPARE(zoom(), 1.0);
    }

    // The window closed again: the panel's screen toggles, the window's hidden one keeps still.
    m_panel->setFlag(Flag::previewImageEditFullscreenPresented, false);
    QTRY_VERIFY(m_host->embeddedOverlay()->isVisible());
    QTRY_VERIFY(screen()->previewCard()->viewport() != window->previewCard()->viewport());
    QSignalSpy hiddenWrites(window, &ImageEditWorkspaceView::previewZoomWritten);
    // Taken before the toggle and kept, because the same number is compared again after the
    // refresh below.
    const double expected = pixelPerfect(screen());
    m_host->togglePreviewZoom();
    QCOMPARE(zoom(), expected);
    QCOMPARE(hiddenWrites.size(), 0);
    // The next refresh leaves it where it is.
    m_model->imageEditCopyPasteStore().copy(withExposure(0.2));
    // Copying changes whether the screens can paste, which makes the host refresh them; that
    // refresh must not write the zoom again.
    QCoreApplication::processEvents();
    QCOMPARE(zoom(), expected);
    m_host->togglePreviewZoom();
    QCOMPARE(zoom(), 1.0);
    QCOMPARE(hiddenWrites.size(), 0);
}

QTEST_MAIN(TestPreviewImageEditHost)
#include "TestPreviewImageEditHost.moc"
