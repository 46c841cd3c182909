/*
 * Builds the real panel on a pixel model and checks the three overlay layers of its preview: the
 * source row, the actions and the tools. A test calls showPanel, which fills the layer pointers,
 * then raises PanelState flags or sends mouse events, and reads back the layers, the panel state
 * or the model. Work that ends later, such as renders, checks and the batch queue, is polled with
 * a time limit. init and cleanup give each test a new model, a temporary folder of its own and an
 * empty clipboard, so that no state passes between tests.
 */
#include "Animations.h"
#include "AppSettings.h"
#include "BatchQueue.h"
#include "ClipboardIntake.h"
#include "DropAndSaveSection.h"
#include "L10n.h"
#include "LivePreview.h"
#include "MenuContentView.h"
#include "ModelTestFixture.h"
#include "OutputActions.h"
#include "PanelState.h"
#include "PreviewActionButton.h"
#include "PreviewActionLayer.h"
#include "PreviewDropzone.h"
#include "PreviewSession.h"
#include "PreviewSourceButton.h"
#include "PreviewSourceControls.h"
#include "PreviewToolColumn.h"
#include "PreviewWindowController.h"
#include "QuickLookWindowPresenter.h"
#include "SharePickerDelegateBridge.h"
#include "TemporaryFiles.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using Flag = PanelState::Flag;
using Request = BorderWorkflowModel::OpenPanelRequest;
using Response = BorderWorkflowModel::OpenPanelResponse;

// The preview's overlays in the real panel, on the virtual clock: which of them show in which
// state, and which model operation each button calls.
class TestPreviewOverlays : public QObject, private ModelTestFixture
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void sourceControlsFollowHoverPreviewAndClipboard_data();
    void sourceControlsFollowHoverPreviewAndClipboard();
    void movingOntoAnOverlayKeepsItShown();
    void actionsAndToolsFollowHover_data();
    void actionsAndToolsFollowHover();
    void theWarningFollowsTheSaveMode_data();
    void theWarningFollowsTheSaveMode();
    void theClearTitleIsChosenByLanguage_data();
    void theClearTitleIsChosenByLanguage();

    void chooseOpensThePanelForOneImage();
    void clipboardLoadsItsImageAndLooksAgain();
    void clearEmptiesThePreview();
    void overlaysStayAboveAPreviewThatArrivesLater();
    void shareAndPrintCallTheModel();
    void saveAndCopyCallTheModel();
    void quickLookRemembersTheDropdownAndShows();
    void quickLookDoesNothingWithoutAPreview();
    void theQuickLookTooltipShowsWhileOnTheButton();

private:
    void showPanel(bool withPreview);
    void loadPreview();
    // Lists the object names in the order the row reports them, so comparisons check the order of
    // the buttons as well as which ones show.
    QStringList shownSourceButtons() const;

    // Holds the files the model writes to its temporary directory; it has to outlive the model, so
    // cleanup drops it last.
    std::unique_ptr<QTemporaryDir> m_private;
    std::unique_ptr<MenuContentView> m_panel;
    // This pointer and the two below are borrowed from the panel. They are set by showPanel and
    // point at nothing valid once cleanup has reset m_panel.
    PreviewSourceControls* m_source = nullptr;
    PreviewActionLayer* m_actions = nullptr;
    PreviewToolColumn* m_tools = nullptr;
};

void TestPreviewOverlays::initTestCase()
{
    // The tests read isShown and isVisible directly after changing a flag, which leaves no time
    // for a transition to run.
    Animations::setEnabled(false);
    QLoggingCategory::setFilterRules(QStringLiteral("tessaline.share=false"));
}

void TestPreviewOverlays::init()
{
    // The order matters: the temporary directory is redirected and the clipboard emptied before
    // makePixelModel, so a new model meets neither the real directory nor an image left by an
    // earlier test.
    setUpModelTest();
    m_private = std::make_unique<QTemporaryDir>();
    TemporaryFiles::setDirectoryForTesting(m_private->path());
    QGuiApplication::clipboard()->clear();
    makePixelModel();
    // Quick Look goes to the real preview window here, which is why the Quick Look tests can read
    // the result from PreviewWindowController::shared().
    m_model->outputActions().setQuickLookPresenter(quickLookWindowPresenter());
}

void TestPreviewOverlays::cleanup()
{
    // The window controller is shared by the whole process. A window left open by one test would
    // make quickLookDoesNothingWithoutAPreview find a visible panel it did not open.
    PreviewWindowController::shared().hide();
    // The panel was built on a reference to the model, so it has to go before tearDownModelTest.
    m_panel.reset();
    // Background work is waited out while the model and its folders still exist: first renders,
    // then clipboard checks, then a batch that may still be writing files.
    if (m_model) {
        m_model->livePreview().waitForPreviewRenders();
        m_model->clipboardIntake().waitForClipboardChecks();
        QVERIFY(QTest::qWaitFor([this] { return !m_model->batchQueue().isProcessing(); }, 20000));
    }
    QGuiApplication::clipboard()->clear();
    tearDownModelTest();
    // The override is lifted before m_private deletes the folder, so TemporaryFiles is not left
    // pointing at a directory that is gone.
    TemporaryFiles::setDirectoryForTesting({});
    m_private.reset();
}

// Gives the model a 300 by 200 photo and returns once its bordered picture exists. It needs only
// the model, so it can run before or after the panel is built.
void TestPreviewOverlays::loadPreview()
{
    m_model->previewSession().setPreviewSources({photoFixture("photo.jpg", 300, 200)});
    QVERIFY(QTest::qWaitFor(
        [this] {
            // Settling inside the condition gives a delayed render another 0.2 s on each poll;
            // waiting in real time alone would not move the virtual clock.
            settle(0.2);
            return !m_model->livePreview().previewBorderedImage().isNull();
        },
        20000));
}

void TestPreviewOverlays::showPanel(bool withPreview)
{
    // Loading first means the panel is built with the picture already there.
    // overlaysStayAboveAPreviewThatArrivesLater covers the opposite order by calling loadPreview
    // itself.
    if (withPreview)
        loadPreview();
    m_panel = std::make_unique<MenuContentView>(*m_model, false);
    m_panel->resize(MenuContentView::panelWidth, 760);
    m_panel->show();
    // Visibility checks and synthetic clicks need a window that is on screen, and the
    // processEvents after it delivers pending layout work before the overlays are looked up.
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
    QCoreApplication::processEvents();
    PreviewDropzone* zone = m_panel->ioSection()->previewDropzone();
    // qobject_cast gives null for an empty slot as well as for a widget of another class, so the
    // one check after the three lookups covers both.
    m_source
        = qobject_cast<PreviewSourceControls*>(zone->overlay(PreviewDropzone::OverlaySlot::sourceControls));
    m_actions = qobject_cast<PreviewActionLayer*>(zone->overlay(PreviewDropzone::OverlaySlot::hoverActions));
    m_tools = qobject_cast<PreviewToolColumn*>(zone->overlay(PreviewDropzone::OverlaySlot::quickLook));
    QVERIFY(m_source && m_actions && m_tools);
}

QStringList TestPreviewOverlays::shownSourceButtons() const
{
    QStringList names;
    // A hidden row gives an empty list, the same value the data rows use for "no row".
    if (!m_source->isShown())
        return names;
    for (PreviewSourceButton* button : m_source->shownButtons()) {
        // A button that is listed but not visible replaces the whole list with this sentence. It
        // equals no expected list, so the comparison fails and prints the reason.
        if (!button->isVisible())
            return {QStringLiteral("a listed button is not on screen")};
        names.append(button->objectName());
    }
    return names;
}

// The rows spell out the rule: choose needs a hover, paste needs the clipboard flag, clear needs a
// preview. Without a preview the clipboard flag alone brings up the row; with one, the pointer has
// to be over the preview or over the row itself.
void TestPreviewOverlays::sourceControlsFollowHoverPreviewAndClipboard_data()
{
    QTest::addColumn<bool>("preview");
    QTest::addColumn<bool>("clipboard");
    QTest::addColumn<bool>("overPreview");
    QTest::addColumn<bool>("overRow");
    QTest::addColumn<QStringList>("shown");
    const QString choose = QStringLiteral("previewChooseButton");
    const QString paste = QStringLiteral("previewClipboardButton");
    const QString clear = QStringLiteral("previewClearButton");
    QTest::newRow("nothing: no row") << false << false << false << false << QStringList {};
    QTest::newRow("no preview, hovered: choose only")
        << false << false << true << false << QStringList {choose};
    QTest::newRow("no preview, an image to paste: paste without hovering")
        << false << true << false << false << QStringList {paste};
    QTest::newRow("no preview, an image to paste, hovered")
        << false << true << true << false << QStringList {choose, paste};
    // The clipboard flag is on here too, yet nothing shows: once there is a preview, an image to
    // paste no longer brings up the row by itself.
    QTest::newRow("preview, not hovered: no row") << true << true << false << false << QStringList {};
    QTest::newRow("preview, hovered") << true << false << true << false << QStringList {choose, clear};
    QTest::newRow("preview, an image to paste, over the row")
        << true << true << false << true << QStringList {choose, paste, clear};
}

void TestPreviewOverlays::sourceControlsFollowHoverPreviewAndClipboard()
{
    QFETCH(bool, preview);
    QFETCH(bool, clipboard);
    QFETCH(bool, overPreview);
    QFETCH(bool, overRow);
    QFETCH(QStringList, shown);
    showPanel(preview);
    PanelState& state = m_panel->panelState();
    // The flag is set by hand, so the rows need no image in the real clipboard. All flags change
    // after the panel is shown, which tests the reaction to a change and not only the first state.
    state.setFlag(Flag::canLoadPreviewFromClipboard, clipboard);
    state.setFlag(Flag::isPreviewHovered, overPreview);
    state.setFlag(Flag::isPreviewSourceControlsHovered, overRow);
    QCOMPARE(shownSourceButtons(), shown);
    // The divider's drag does not touch the row.
    state.setFlag(Flag::isResizingDropzones, true);
    // The same flag hides the actions and the tools, as the last row of
    // actionsAndToolsFollowHover_data shows.
    QCOMPARE(shownSourceButtons(), shown);
    if (!shown.isEmpty()) {
        QCoreApplication::processEvents();
        // Placed at the bottom of the preview, inside it.
        const QRect zone = m_panel->ioSection()->previewDropzone()->rect();
        // geometry() is in the parent's coordinates and rect() starts at 0,0, so these two checks
        // hold only while the row sits directly in the dropzone.
        QCOMPARE(m_source->geometry().bottom(), zone.bottom());
        QVERIFY(zone.contains(m_source->geometry()));
    }
}

// When the pointer moves from the picture onto a button, the preview counts as left. Each layer
// must then stay up through its own hover, or it would vanish under the pointer.
void TestPreviewOverlays::movingOntoAnOverlayKeepsItShown()
{
    showPanel(true);
    PanelState& state = m_panel->panelState();
    state.setFlag(Flag::isPreviewHovered, true);
    // The enter events go straight to the layers with no leave in between, so all three count as
    // hovered at once, which a real pointer would not do.
    for (PreviewOverlayLayer* layer : {static_cast<PreviewOverlayLayer*>(m_source),
             static_cast<PreviewOverlayLayer*>(m_actions), static_cast<PreviewOverlayLayer*>(m_tools)}) {
        QVERIFY(layer->isShown());
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), layer->mapToGlobal(QPointF(5, 5)));
        QCoreApplication::sendEvent(layer, &enter);
    }
    // From here on only the hover each layer noted for itself keeps it up.
    state.setFlag(Flag::isPreviewHovered, false);
    QVERIFY(m_source->isShown());
    QVERIFY(m_actions->isShown());
    QVERIFY(m_tools->isShown());
    QEvent leave(QEvent::Leave);
    // Only the actions are left. The tools staying up shows that the layers do not share one hover
    // flag.
    QCoreApplication::sendEvent(m_actions, &leave);
    QVERIFY(!m_actions->isShown());
    QVERIFY(m_tools->isShown());
}

// Each row lists the flags to raise and whether the actions and the tools should then show. The
// preview's hover and the Quick Look button bring up both, a layer's own flag only that layer, and
// a missing preview or a divider drag hides both.
void TestPreviewOverlays::actionsAndToolsFollowHover_data()
{
    QTest::addColumn<bool>("preview");
    QTest::addColumn<QList<Flag>>("flags");
    QTest::addColumn<bool>("actions");
    QTest::addColumn<bool>("tools");
    QTest::newRow("preview, not hovered") << true << QList<Flag> {} << false << false;
    QTest::newRow("preview, hovered") << true << QList<Flag> {Flag::isPreviewHovered} << true << true;
    // Each of these four flags shows at least one layer when there is a preview, as the other rows
    // prove, so only the missing preview can keep both hidden here.
    QTest::newRow("no preview, every hover flag")
        << false
        << QList<Flag> {Flag::isPreviewHovered, Flag::isPreviewActionOverlayHovered,
               Flag::isPreviewToolOverlayHovered, Flag::isQuickLookHovered}
        << false << false;
    QTest::newRow("over the actions only")
        << true << QList<Flag> {Flag::isPreviewActionOverlayHovered} << true << false;
    QTest::newRow("over the tools only")
        << true << QList<Flag> {Flag::isPreviewToolOverlayHovered} << false << true;
    QTest::newRow("on the Quick Look button: both")
        << true << QList<Flag> {Flag::isQuickLookHovered} << true << true;
    QTest::newRow("hovered while the divider is dragged")
        << true << QList<Flag> {Flag::isPreviewHovered, Flag::isResizingDropzones} << false << false;
}

void TestPreviewOverlays::actionsAndToolsFollowHover()
{
    QFETCH(bool, preview);
    QFETCH(QList<Flag>, flags);
    QFETCH(bool, actions);
    QFETCH(bool, tools);
    showPanel(preview);
    // Flags a row does not name keep the value they have in a newly built panel.
    for (Flag flag : flags)
        m_panel->panelState().setFlag(flag, true);
    QCOMPARE(m_actions->isShown(), actions);
    QCOMPARE(m_tools->isShown(), tools);
    // Hidden, they take no clicks and no pointer; shown, their buttons are on screen.
    QCOMPARE(m_actions->testAttribute(Qt::WA_TransparentForMouseEvents), !actions);
    QCOMPARE(m_tools->testAttribute(Qt::WA_TransparentForMouseEvents), !tools);
    QCOMPARE(m_actions->saveButton()->isVisible(), actions);
    QCOMPARE(m_tools->quickLookButton()->isVisible(), tools);
}

void TestPreviewOverlays::theWarningFollowsTheSaveMode_data()
{
    QTest::addColumn<bool>("overwrite");
    QTest::addColumn<bool>("exportMode");
    QTest::addColumn<QColor>("fill"); // invalid: no warning
    QTest::newRow("new files: no warning") << false << false << QColor();
    // QColor keeps 16 bits a channel and compares them exactly: 0.72 is stored as 47185, while an
    // 8-bit 184 would give 47288. The widget therefore has to build its fill from the same
    // fractions.
    QTest::newRow("overwriting: red") << true << false << QColor::fromRgbF(0.72f, 0.12f, 0.12f, 0.9f);
    QTest::newRow("exporting: orange") << false << true << QColor::fromRgbF(0.84f, 0.44f, 0.08f, 0.9f);
}

void TestPreviewOverlays::theWarningFollowsTheSaveMode()
{
    QFETCH(bool, overwrite);
    QFETCH(bool, exportMode);
    QFETCH(QColor, fill);
    showPanel(true);
    m_panel->panelState().setFlag(Flag::isPreviewHovered, true);
    // Measured before either mode is switched, as the baseline for the layer without a warning.
    // The "new files" row has to come back to exactly this height.
    const int heightWithout = m_actions->sizeHint().height();
    AppSettings& settings = m_model->settings();
    settings.setOverwriteOriginal(overwrite);
    settings.setExportModeEnabled(exportMode);
    // One column carries two expectations: a valid fill means a warning must exist, an invalid one
    // means it must not.
    QCOMPARE(m_actions->warning() != nullptr, fill.isValid());
    if (!fill.isValid()) {
        QCOMPARE(m_actions->sizeHint().height(), heightWithout);
        return;
    }
    QCOMPARE(m_actions->warningFill(), fill);
    // Overwriting and exporting show the same text, so the fill checked above is what tells the
    // two modes apart.
    QCOMPARE(m_actions->warningLabel()->text(), L10n::t(L10nKey::overwriteWarningDrop));
    QVERIFY(m_actions->warning()->isVisible());
    QVERIFY(m_actions->sizeHint().height() > heightWithout);
    // The help text is asked for after the mode change, so the button has to match what the
    // section says now.
    QCOMPARE(m_actions->saveButton()->toolTip(), m_panel->ioSection()->savePreviewHelpText());
    // The taller size hint takes effect in the layout only when events run; the geometry read
    // below would otherwise be the old one.
    QCoreApplication::processEvents();
    // The layer grew in place: still in the preview's top-trailing corner.
    const QRect zone = m_panel->ioSection()->previewDropzone()->rect();
    QCOMPARE(m_actions->geometry().topRight(), zone.topRight());
    QCOMPARE(m_actions->height(), m_actions->sizeHint().height());
}

void TestPreviewOverlays::theClearTitleIsChosenByLanguage_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("title");
    QTest::newRow("English") << "en"
                             << "Clear preview";
    QTest::newRow("German") << "de"
                            << "Vorschau leeren";
    QTest::newRow("Japanese") << "ja" << QString::fromUtf8("プレビューを消去");
    QTest::newRow("Turkish") << "tr" << QString::fromUtf8("Önizlemeyi temizle");
    // A language without an entry gets the English title and not an empty button.
    QTest::newRow("a code outside the table") << "xx"
                                              << "Clear preview";
    QTest::newRow("no code") << ""
                             << "Clear preview";
}

void TestPreviewOverlays::theClearTitleIsChosenByLanguage()
{
    QFETCH(QString, code);
    QFETCH(QString, title);
    // The function takes the code as an argument and is called without an object, so no panel is
    // built and the language of L10n stays untouched.
    QCOMPARE(PreviewSourceControls::previewClearTitle(code), title);
}

void TestPreviewOverlays::chooseOpensThePanelForOneImage()
{
    QList<Request> requests;
    // Stands in for the system's file dialog, which would block the test. It notes the request and
    // completes at once with a default-made response; the list is captured by reference, so the
    // runner is of use only while this test runs.
    m_model->setOpenPanelRunner([&](const Request& request, std::function<void(const Response&)> completion) {
        requests.append(request);
        completion(Response {});
    });
    showPanel(false);
    m_panel->panelState().setFlag(Flag::isPreviewHovered, true);
    // Without a preview the choose button appears only on hover, so the flag above has to be set
    // before the click.
    QTest::mouseClick(m_source->chooseButton(), Qt::LeftButton);
    QCOMPARE(requests.size(), 1);
    QVERIFY(!requests.first().allowsMultipleSelection);
    QCOMPARE(m_source->chooseButton()->accessibleName(), L10n::t(L10nKey::chooseNewPreviewImage));
    QCOMPARE(m_source->chooseButton()->toolTip(), L10n::t(L10nKey::chooseNewPreviewImage));
}

void TestPreviewOverlays::clipboardLoadsItsImageAndLooksAgain()
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QGuiApplication::clipboard()->setImage(image);
    // The first call only gets the look at the clipboard going and its answer is ignored. The wait
    // and the event loop bring the result in, and the second call reads it.
    m_model->clipboardIntake().canLoadPreviewFromClipboard();
    m_model->clipboardIntake().waitForClipboardChecks();
    QCoreApplication::processEvents();
    QVERIFY(m_model->clipboardIntake().canLoadPreviewFromClipboard());
    showPanel(false);
    PanelState& state = m_panel->panelState();
    state.setFlag(Flag::canLoadPreviewFromClipboard, true);
    QCOMPARE(shownSourceButtons(), QStringList {QStringLiteral("previewClipboardButton")});
    QTest::mouseClick(m_source->clipboardButton(), Qt::LeftButton);
    // Read directly after the click: the paste sets the source before the click handler returns,
    // without waiting for a render.
    QVERIFY(!m_model->livePreview().previewSourceURL().isEmpty());
    // Compared with the model's present answer and not with a fixed value, because the point is
    // that the panel looked again after the paste.
    QCOMPARE(state.flag(Flag::canLoadPreviewFromClipboard),
        m_model->clipboardIntake().canLoadPreviewFromClipboard());

    // Once the clipboard is empty, the look right after the paste hides the button.
    QGuiApplication::clipboard()->clear();
    // Same steps as above, so that the model has noticed the empty clipboard before the button is
    // clicked.
    m_model->clipboardIntake().canLoadPreviewFromClipboard();
    m_model->clipboardIntake().waitForClipboardChecks();
    QCoreApplication::processEvents();
    QTest::mouseClick(m_source->clipboardButton(), Qt::LeftButton);
    QVERIFY(!state.flag(Flag::canLoadPreviewFromClipboard));
    QVERIFY(!m_source->clipboardButton()->isVisible());
    // A paste that finds no image tells the user so in the status text.
    QCOMPARE(m_model->statusText(), L10n::t(L10nKey::statusNoClipboardImage));
}

void TestPreviewOverlays::overlaysStayAboveAPreviewThatArrivesLater()
{
    // The panel is built empty and the photo comes afterwards, as when it is dropped on the zone:
    // the picture it brings must not cover the buttons over it.
    showPanel(false);
    loadPreview();
    m_panel->panelState().setFlag(Flag::isPreviewHovered, true);
    QCoreApplication::processEvents();
    PreviewDropzone* zone = m_panel->ioSection()->previewDropzone();
    // The clear button stands for the source row and is visible only if the row noticed the late
    // preview; m_actions is tested as a whole layer.
    for (QWidget* button : std::initializer_list<QWidget*> {m_source->clearButton(), m_actions}) {
        QVERIFY(button->isVisible());
        // childAt expects a point in the dropzone's own coordinates, hence the mapping.
        const QPoint centre = button->mapTo(zone, button->rect().center());
        QWidget* hit = zone->childAt(centre);
        // childAt returns the topmost child at the point, which may be a button inside the layer,
        // so a descendant counts as a hit too. If nothing is there it returns null, which
        // isAncestorOf answers with false.
        QVERIFY2(hit == button || button->isAncestorOf(hit),
            qPrintable(QStringLiteral("%1 is under %2")
                           .arg(button->objectName(), hit ? hit->objectName() : QString())));
    }
}

void TestPreviewOverlays::clearEmptiesThePreview()
{
    showPanel(true);
    m_panel->panelState().setFlag(Flag::isPreviewHovered, true);
    QVERIFY(m_source->clearButton()->isVisible());
    QTest::mouseClick(m_source->clearButton(), Qt::LeftButton);
    // The picture and its source must both be gone when the click returns; no wait is allowed for
    // here.
    QVERIFY(m_model->livePreview().previewBorderedImage().isNull());
    QVERIFY(m_model->livePreview().previewSourceURL().isEmpty());
    // With the preview gone go the clear button, the actions and the tools.
    QVERIFY(!m_source->clearButton()->isVisible());
    // The hover flag is still on, so only the missing preview can have hidden the two layers.
    QVERIFY(!m_actions->isShown());
    QVERIFY(!m_tools->isShown());
}

void TestPreviewOverlays::shareAndPrintCallTheModel()
{
    QStringList shared;
    int printed = 0;
    // Replaces the real export with one that writes a single byte, so the destination exists when
    // the picker is handed its path.
    m_model->outputActions().setShareExportFunction(
        [](const QUrl&, const BorderConfiguration&, const QUrl& destination) {
            QFile file(destination.toLocalFile());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("x");
        });
    m_model->outputActions().setSharePickerAnchorProvider(
        [this]() -> std::optional<OutputActions::SharePickerAnchor> {
            return OutputActions::SharePickerAnchor {m_panel.get(), QRect(0, 0, 10, 10)};
        });
    // Notes the path and opens no system picker. Like the print presenter below, it writes to
    // locals of this test.
    m_model->outputActions().setSharePickerPresenter(
        [&](const QString& file, const OutputActions::SharePickerAnchor&,
            std::shared_ptr<SharePickerDelegateBridge>) { shared.append(file); });
    // A null picture adds nothing, so a count of 1 means that printing was asked for once with a
    // real image.
    m_model->outputActions().setPrintPresenter(
        [&](const QImage& picture, const QString&) { printed += picture.isNull() ? 0 : 1; });
    showPanel(true);
    m_panel->panelState().setFlag(Flag::isPreviewHovered, true);
    // Clicks aim at the centre of capsuleRect(), because QTest would otherwise click the centre of
    // the whole widget.
    QTest::mouseClick(
        m_actions->printButton(), Qt::LeftButton, {}, m_actions->printButton()->capsuleRect().center());
    // The dialog follows once the popover has closed.
    m_clock.advanceSeconds(1);
    QCOMPARE(printed, 1);
    QTest::mouseClick(
        m_actions->shareButton(), Qt::LeftButton, {}, m_actions->shareButton()->capsuleRect().center());
    // The share file is made in the background, so each poll first waits for running renders and
    // then looks for the path the presenter noted.
    QVERIFY(QTest::qWaitFor(
        [&] {
            m_model->livePreview().waitForPreviewRenders();
            return !shared.isEmpty();
        },
        10000));
    QCOMPARE(m_actions->shareButton()->toolTip(), L10n::t(L10nKey::sharePreviewNow));
}

void TestPreviewOverlays::saveAndCopyCallTheModel()
{
    showPanel(true);
    m_panel->panelState().setFlag(Flag::isPreviewHovered, true);
    QTest::mouseClick(
        m_actions->saveButton(), Qt::LeftButton, {}, m_actions->saveButton()->capsuleRect().center());
    // Checked before any event runs, so it proves that the click itself started the batch and the
    // wait below does not pass on an idle queue.
    QVERIFY(m_model->batchQueue().isProcessing());
    // After the wait the folder has to hold exactly two files, the photo and its output. One would
    // mean that the photo was replaced or nothing was saved.
    QVERIFY(QTest::qWaitFor([this] { return !m_model->batchQueue().isProcessing(); }, 20000));
    // A new file beside the photo, the photo itself untouched.
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files).size(), 2);

    QTest::mouseClick(
        m_actions->copyButton(), Qt::LeftButton, {}, m_actions->copyButton()->capsuleRect().center());
    // The copy also ends later. It counts as done once the intake has a temporary directory for
    // the exported file.
    QVERIFY(QTest::qWaitFor(
        [this] {
            m_model->livePreview().waitForPreviewRenders();
            return m_model->clipboardIntake().clipboardExportTempDirectoryURL().has_value();
        },
        20000));
}

void TestPreviewOverlays::quickLookRemembersTheDropdownAndShows()
{
    showPanel(true);
    PanelState& state = m_panel->panelState();
    state.setFlag(Flag::isPreviewHovered, true);
    // The dropdown has to be open before the click, since Quick Look notes which one to bring back
    // afterwards.
    state.setOpenDropdown(PanelState::Dropdown::blackAndWhite);
    QTest::mouseClick(m_tools->quickLookButton(), Qt::LeftButton);
    QCOMPARE(m_panel->panelState().presentation().pendingCompactPopoverRestoreID(),
        std::optional<QString>(QStringLiteral("blackAndWhite")));
    // The window comes up only after more events have run, while the restore ID above is already
    // set when the click returns.
    QVERIFY(QTest::qWaitFor(
        [] {
            QCoreApplication::processEvents();
            return PreviewWindowController::shared().isPanelVisible();
        },
        20000));
    QCOMPARE(m_tools->quickLookButton()->accessibleName(), L10n::t(L10nKey::quickLookHelp));
}

void TestPreviewOverlays::quickLookDoesNothingWithoutAPreview()
{
    showPanel(false);
    PanelState& state = m_panel->panelState();
    // With a dropdown open, a click that got through would leave "format" or the like as the
    // restore ID, so an empty one proves that the click was refused.
    state.setOpenDropdown(PanelState::Dropdown::format);
    // Hidden, the column takes no click; the button itself refuses one too.
    m_tools->quickLookButton()->click();
    QCOMPARE(m_panel->panelState().presentation().pendingCompactPopoverRestoreID(), std::nullopt);
    // cleanup hides the shared window after each test, so a visible one could only come from this
    // click.
    QVERIFY(!PreviewWindowController::shared().isPanelVisible());
}

void TestPreviewOverlays::theQuickLookTooltipShowsWhileOnTheButton()
{
    showPanel(true);
    PanelState& state = m_panel->panelState();
    state.setFlag(Flag::isPreviewHovered, true);
    // Taken while the bubble is hidden, to show later that the column widens to make room for it.
    const int narrow = m_tools->sizeHint().width();
    QVERIFY(!m_tools->tooltipBubble()->isVisible());
    QEnterEvent enter(
        QPointF(10, 10), QPointF(10, 10), m_tools->quickLookButton()->mapToGlobal(QPointF(10, 10)));
    // The button itself turns the enter event into the isQuickLookHovered flag, which then shows
    // the bubble and keeps both layers up.
    QCoreApplication::sendEvent(m_tools->quickLookButton(), &enter);
    QVERIFY(state.flag(Flag::isQuickLookHovered));
    QVERIFY(m_tools->tooltipBubble()->isVisible());
    QCOMPARE(m_tools->tooltipBubble()->text(), L10n::t(L10nKey::quickLookHelp));
    QVERIFY(m_tools->sizeHint().width() > narrow);
    // Off the preview but on the button: both the actions and the tools stay.
    state.setFlag(Flag::isPreviewHovered, false);
    QVERIFY(m_actions->isShown() && m_tools->isShown());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(m_tools->quickLookButton(), &leave);
    // The preview's flag is already off, so once the button is left nothing holds the actions any
    // longer.
    QVERIFY(!m_tools->tooltipBubble()->isVisible());
    QVERIFY(!m_actions->isShown());
}

// Widgets need an application object with a window system, which this macro creates before it runs
// the slots.
QTEST_MAIN(TestPreviewOverlays)
#include "TestPreviewOverlays.moc"
