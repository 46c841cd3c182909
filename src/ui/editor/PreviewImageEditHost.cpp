/*
 * Feeds two copies of the editor's screen with the same values and routes what they report back to
 * the session, the panel's state or the copy buffer. Data runs in a loop: a screen's signal
 * changes the draft, a flag or a measure, that change is announced, and refresh() gives the result
 * to both screens. followVisibility() then decides from the panel's flags where the editor is
 * seen. Values are given before visibility is changed, so a screen does not appear with old
 * content.
 */
#include "PreviewImageEditHost.h"

#include "AppSettings.h"
#include "BorderWorkflowModel.h"
#include "ImageEditCompareBaselineDriver.h"
#include "ImageEditCompareController.h"
#include "ImageEditCopyPasteStore.h"
#include "ImageEditWorkspaceOverlay.h"
#include "ImageEditWorkspaceView.h"
#include "L10n.h"
#include "LivePreview.h"
#include "PanelState.h"
#include "PreviewImageEditFullscreenWindow.h"
#include "PreviewImageEditFullscreenWindowPresenter.h"
#include "PreviewImageEditSession.h"
#include "PreviewSession.h"
#include "PreviewSessionStore.h"
#include "Retranslate.h"
#include "Theme.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

using Flag = PanelState::Flag;
using Measure = PanelState::Measure;

namespace {

// The large window's content: the screen on a backdrop that sets it off from the window's own
// background.
class WindowBackdrop : public QWidget
{
public:
    // The theme callback only stores the scheme and asks for a repaint; paintEvent() works from
    // the stored value.
    explicit WindowBackdrop(QWidget* parent = nullptr)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("imageEditWindowBackdrop"));
        themeWith(this, [this](const Theme& theme) {
            m_scheme = theme.scheme();
            update();
        });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Black at 84 % opacity in the dark scheme and 12 % in the light one, so what lies behind
        // the backdrop still shows through.
        painter.fillRect(rect(), QColor::fromRgbF(0, 0, 0, m_scheme == ColorScheme::dark ? 0.84f : 0.12f));
    }

private:
    ColorScheme m_scheme = ColorScheme::light;
};

// Embedded, the screen sits 8 points in from the panel's edges; 2 while the large window is asked
// for, and 2 more inside that window.
constexpr double panelInset = 8;
constexpr double expandedInset = 2;

// The primary screen's ratio, which need not be that of the screen the panel is on; 2.0 stands in
// when there is no screen. Each workspace gets it once, when it is set up.
double mainScreenScale()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 2.0;
}

} // namespace

// The fields are initialized in the order the header declares them, and the driver takes
// *m_compare, so m_compare has to stay declared before m_driver. The controller and the driver are
// given this object as parent, the overlay and the presenter the panel, which is why the
// destructor deletes nothing by hand.
PreviewImageEditHost::PreviewImageEditHost(
    BorderWorkflowModel& model, PanelState& panelState, PreviewImageEditSession& session, QWidget* panel)
    : QObject(panel)
    , m_model(model)
    , m_settings(model.settings())
    , m_panel(panelState)
    , m_session(session)
    , m_host(panel)
    , m_compare(new ImageEditCompareController(this))
    , m_driver(new ImageEditCompareBaselineDriver(model, panelState, session, *m_compare, this))
    , m_overlay(new ImageEditWorkspaceOverlay(panel))
    , m_presenter(new PreviewImageEditFullscreenWindowPresenter(panel))
{
    embeddedWorkspace()->setDisplayScale(mainScreenScale());
    connectWorkspace(embeddedWorkspace());

    // The presenter's reports take the long way round: when the user closes the large window,
    // presentedWritten(false) clears the session's flag, flagChanged reaches followVisibility(),
    // and that calls setPresented(false). The flags therefore stay the one place that says which
    // screen is in use.
    connect(m_presenter, &PreviewImageEditFullscreenWindowPresenter::presentedWritten, this,
        [this](bool presented) { m_session.setFullscreenPresented(presented); });
    connect(m_presenter, &PreviewImageEditFullscreenWindowPresenter::windowVisibleWritten, this,
        [this](bool visible) { m_session.setFullscreenWindowVisible(visible); });

    connectSources();
    // The editor looks as the rest of the application does, in the panel and in its own window.
    Theme::current().follow(m_settings);
    themeWith(this, [this](const Theme& theme) { m_presenter->setAppearance(theme.scheme()); });
    // Only the embedded screen exists at this point. It gets its values first and is shown after;
    // followVisibility() also builds the window's screen if the panel's state already asks for it.
    refresh();
    followVisibility();
}

PreviewImageEditHost::~PreviewImageEditHost() = default;

ImageEditWorkspaceView* PreviewImageEditHost::embeddedWorkspace() const
{
    return m_overlay->workspace();
}

// The request alone is not enough to take the embedded screen away: with presented on and window
// visible off the result is still true, and it turns false only when both are on.
bool PreviewImageEditHost::isEmbeddedWorkspaceWanted() const
{
    return m_panel.flag(Flag::isPreviewImageEditVisible)
        && !(m_panel.flag(Flag::previewImageEditFullscreenPresented)
            && m_panel.flag(Flag::previewImageEditFullscreenWindowVisible));
}

// The counterpart of isEmbeddedWorkspaceWanted(): once the window's screen exists and the editor
// is open, exactly one of the two is true, so exactly one screen acts on the zoom toggle.
bool PreviewImageEditHost::isWindowWorkspaceShown() const
{
    return m_windowWorkspace && m_panel.flag(Flag::isPreviewImageEditVisible)
        && m_panel.flag(Flag::previewImageEditFullscreenPresented)
        && m_panel.flag(Flag::previewImageEditFullscreenWindowVisible);
}

QString PreviewImageEditHost::imageName() const
{
    const QString name = m_model.previewSession().previewSourceName();
    return name.isEmpty() ? L10n::t(L10nKey::livePreview) : name;
}

// A counter rather than a switch, so that two toggles in a row remain two requests. It is a bare
// field that announces nothing, hence the refresh() by hand.
void PreviewImageEditHost::togglePreviewZoom()
{
    ++m_panel.previewImageEditZoomToggleToken;
    refresh();
}

// Every source leads to the same full refresh(). The tab, the preview style and the two tokens are
// written directly as panel fields, so whoever changes one must call refresh() or emit a session
// signal connected here; otherwise the screens keep the old value.
void PreviewImageEditHost::connectSources()
{
    const auto update = [this] { refresh(); };
    connect(&m_model.previewSession(), &PreviewSession::previewSourceNameChanged, this, update);
    connect(&m_model.livePreview(), &LivePreview::previewSourceURLChanged, this, update);
    connect(&m_model.livePreview(), &LivePreview::previewBorderedImageChanged, this, update);
    connect(&m_model.livePreview(), &LivePreview::previewOriginalImageChanged, this, update);
    connect(
        &m_model.imageEditCopyPasteStore(), &ImageEditCopyPasteStore::copiedSettingsChanged, this, update);
    connect(m_compare, &ImageEditCompareController::beforeBorderedPreviewChanged, this, update);
    connect(m_compare, &ImageEditCompareController::beforeImageOnlyPreviewChanged, this, update);
    connect(m_compare, &ImageEditCompareController::baselineSourcePathChanged, this, update);
    connect(m_compare, &ImageEditCompareController::baselineNeedsRefreshChanged, this, update);
    connect(&m_session, &PreviewImageEditSession::draftChanged, this, update);
    connect(&m_session, &PreviewImageEditSession::previewStyleChanged, this, update);
    connect(&m_session, &PreviewImageEditSession::resetToFitRequested, this, update);
    connect(&m_panel, &PanelState::measureChanged, this, [this](Measure which) {
        if (which == Measure::previewImageEditWorkspaceZoom)
            refresh();
    });
    // The first three flags decide which screen is seen, so values are refreshed and then
    // visibility follows. The before flag changes only what a screen draws.
    connect(&m_panel, &PanelState::flagChanged, this, [this](Flag which) {
        switch (which) {
        case Flag::isPreviewImageEditVisible:
        case Flag::previewImageEditFullscreenPresented:
        case Flag::previewImageEditFullscreenWindowVisible:
            refresh();
            followVisibility();
            break;
        case Flag::isPreviewImageEditShowingBefore:
            refresh();
            break;
        default:
            break;
        }
    });
    // "Live preview" stands in for a photo without a name, in the current language.
    retranslateWith(this, [this] { refresh(); });
}

// To be called once for each screen. Connected twice, the before/after request would run its
// handler twice, and the second run would read the flag the first had just flipped and flip it
// back.
void PreviewImageEditHost::connectWorkspace(ImageEditWorkspaceView* workspace)
{
    using View = ImageEditWorkspaceView;
    // The expanded layout and the large window are one request: expanding in the panel asks for
    // the window, and leaving the expanded layout inside the window withdraws it.
    connect(workspace, &View::expandedLayoutWritten, this,
        [this](bool expanded) { m_session.setFullscreenPresented(expanded); });
    connect(workspace, &View::showingBeforeWritten, this,
        [this](bool showing) { m_session.setPreviewImageEditComparisonVisible(showing); });
    connect(workspace, &View::previewStyleWritten, this,
        [this](ImageEditPreviewStyle style) { m_session.setPreviewStyle(style); });
    // The zoom is kept in the panel's state and shared, so measureChanged carries a zoom made in
    // one screen to the other.
    connect(workspace, &View::previewZoomWritten, this,
        [this](double zoom) { m_panel.setMeasure(Measure::previewImageEditWorkspaceZoom, zoom); });
    connect(workspace, &View::selectedTabWritten, this, [this](ImageEditWorkspaceTab tab) {
        m_panel.previewImageEditSelectedTab = tab;
        refresh();
    });
    connect(workspace, &View::settingsWritten, this, &PreviewImageEditHost::writeSettings);
    connect(workspace, &View::copySettingsRequested, this, &PreviewImageEditHost::copySettings);
    connect(workspace, &View::pasteSettingsRequested, this, &PreviewImageEditHost::pasteSettings);
    connect(workspace, &View::resetSettingsRequested, this, &PreviewImageEditHost::resetSettings);
    connect(workspace, &View::toggleBeforeAfterRequested, this, [this] {
        m_session.setPreviewImageEditComparisonVisible(!m_panel.flag(Flag::isPreviewImageEditShowingBefore));
    });
    connect(
        workspace, &View::cancelRequested, this, [this] { m_session.cancelPreviewImageEditDraftAndClose(); });
    connect(
        workspace, &View::doneRequested, this, [this] { m_session.commitPreviewImageEditDraftAndClose(); });
}

void PreviewImageEditHost::ensureWindowWorkspace()
{
    // The window's screen is built once and kept while the window is closed, so reopening does not
    // connect it again.
    if (m_windowWorkspace)
        return;
    // Created without a parent; nothing owns it until setRootView() below.
    auto* backdrop = new WindowBackdrop;
    auto* column = new QVBoxLayout(backdrop);
    const int inset = int(expandedInset + expandedInset);
    column->setContentsMargins(inset, inset, inset, inset);
    m_windowWorkspace = new ImageEditWorkspaceView(backdrop);
    m_windowWorkspace->setDisplayScale(mainScreenScale());
    column->addWidget(m_windowWorkspace);
    m_windowContent = backdrop;
    connectWorkspace(m_windowWorkspace);
    // Its first values are where it starts: the tokens it is given now ask for nothing.
    refresh(m_windowWorkspace, true, false);
    // Handed over last, when the screen is connected and filled. From here on the presenter owns
    // the backdrop and, through it, the screen.
    m_presenter->setRootView(m_windowContent);
}

void PreviewImageEditHost::refresh()
{
    // A nested call is dropped, not put off: if setPreviewZoom() answers with previewZoomWritten,
    // the measure changes, measureChanged calls refresh(), and that call ends here instead of
    // recursing.
    if (m_refreshing)
        return;
    // A screen's setter may answer through a signal that comes back here; the values it then sees
    // are the ones being given.
    m_refreshing = true;
    // This is the request, not the window's presence, so the embedded screen already has the
    // expanded layout and the 2-point inset while the window is still opening.
    const bool expanded = m_panel.flag(Flag::previewImageEditFullscreenPresented);
    m_overlay->setInset(expanded ? expandedInset : panelInset);
    refresh(embeddedWorkspace(), expanded, isEmbeddedWorkspaceWanted());
    if (m_windowWorkspace)
        refresh(m_windowWorkspace, true, isWindowWorkspaceShown());
    m_refreshing = false;
}

void PreviewImageEditHost::refresh(ImageEditWorkspaceView* workspace, bool expanded, bool shown)
{
    workspace->setImageName(imageName());
    workspace->setBorderedPreview(m_model.livePreview().previewBorderedImage());
    workspace->setImageOnlyPreview(m_model.livePreview().previewOriginalImage());
    workspace->setBeforeBorderedPreview(m_driver->beforeBorderedPreview());
    workspace->setBeforeImageOnlyPreview(m_driver->beforeImageOnlyPreview());
    workspace->setCompareRenderable(m_driver->compareRenderable());
    workspace->setCompareLoadingVisible(m_driver->compareLoadingVisible());
    workspace->setResetToFitToken(m_panel.previewImageEditResetToFitToken);
    // The hidden screen takes over the count without acting on it. If the token goes from 5 to 6
    // while it is hidden, it knows 6 already and does not toggle late when it is shown.
    if (shown)
        workspace->setZoomToggleToken(m_panel.previewImageEditZoomToggleToken);
    else
        workspace->adoptZoomToggleToken(m_panel.previewImageEditZoomToggleToken);
    workspace->setExpandedLayout(expanded);
    workspace->setShowingBefore(m_panel.flag(Flag::isPreviewImageEditShowingBefore));
    workspace->setPreviewStyle(m_panel.previewImageEditPreviewStyle);
    workspace->setPreviewZoom(m_panel.measure(Measure::previewImageEditWorkspaceZoom));
    workspace->setSelectedTab(m_panel.previewImageEditSelectedTab);
    workspace->setSettings(m_session.draft());
    workspace->setCanPasteSettings(m_model.imageEditCopyPasteStore().copiedSettings().has_value());
}

// Needs no check for a closed editor on the window's side: when the editor closes, the session
// clears the presented flag itself, and that change comes back here and withdraws the window.
void PreviewImageEditHost::followVisibility()
{
    m_overlay->setWanted(isEmbeddedWorkspaceWanted(), m_host->isVisible());
    const bool windowWanted = m_panel.flag(Flag::previewImageEditFullscreenPresented);
    // Before setPresented(), so that the presenter has a root view by the time it is asked to show
    // the window.
    if (windowWanted)
        ensureWindowWorkspace();
    m_presenter->setPresented(windowWanted);
}

// Changes from a screen's controls count as interactive; the session clamps them before they
// become the draft.
void PreviewImageEditHost::writeSettings(const ImageEditSettings& settings)
{
    m_session.setPreviewImageEditDraft(settings, true);
}

void PreviewImageEditHost::copySettings()
{
    // Read from the model, not from the draft; setPreviewImageEditDraft() hands the model each
    // draft it stores.
    m_model.imageEditCopyPasteStore().copy(m_model.livePreview().previewImageEditSettings().clamped());
}

// An empty copy buffer changes nothing, neither the draft nor the tab.
void PreviewImageEditHost::pasteSettings()
{
    const std::optional<ImageEditSettings> copied = m_model.imageEditCopyPasteStore().copiedSettings();
    if (!copied)
        return;
    m_session.setPreviewImageEditDraft(*copied, true);
    // The same choice syncPreviewImageEditStateFromModel() makes: pasted black-and-white
    // adjustments open their own tab, others the basics.
    m_panel.previewImageEditSelectedTab
        = copied->blackAndWhiteEnabled ? ImageEditWorkspaceTab::blackAndWhite : ImageEditWorkspaceTab::basics;
    // Needed although the new draft is announced: draftChanged went out before the tab was set,
    // and does not go out at all when the pasted adjustments equal the draft.
    refresh();
}

void PreviewImageEditHost::resetSettings()
{
    // What Cancel returns to stays: a reset can still be undone by cancelling the session.
    m_session.setPreviewImageEditDraft(ImageEditSettings::neutral(), false);
}
