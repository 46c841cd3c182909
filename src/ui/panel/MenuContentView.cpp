#include "MenuContentView.h"

#include "Animations.h"
#include "AppSettings.h"
#include "BatchQueue.h"
#include "BlackAndWhiteCompactControl.h"
#include "BorderWorkflowModel.h"
#include "BordersSection.h"
#include "ButtonAccessible.h"
#include "DropAndSaveSection.h"
#include "DropzoneProcessingFeedback.h"
#include "DropzoneProcessingOverlay.h"
#include "FooterBar.h"
#include "FormatCompactControl.h"
#include "HeaderBar.h"
#include "ImageEditWorkspaceOverlay.h"
#include "L10n.h"
#include "LivePreview.h"
#include "NotificationHub.h"
#include "NotificationNames.h"
#include "OptionsSection.h"
#include "PanelActions.h"
#include "PanelHeightPublisher.h"
#include "PanelKeyMonitors.h"
#include "PanelWorkingArea.h"
#include "PreferencesSheetPresenter.h"
#include "PresetBarView.h"
#include "PreviewActionLayer.h"
#include "PreviewCropSession.h"
#include "PreviewImageEditHost.h"
#include "PreviewImageEditSession.h"
#include "PreviewSourceControls.h"
#include "PreviewToolColumn.h"
#include "ReadingOrderTabChain.h"
#include "ReviewPromptOverlayView.h"
#include "ShortcutCheatSheetWorkspace.h"
#include "SmartColorStrip.h"
#include "SmartColorStripWiring.h"
#include "SmartLooks.h"
#include "Theme.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace {

// A hairline between the bars and the working area, in the colour of the panel's text.
QFrame* makeDivider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setFixedHeight(1);
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    return line;
}

QColor dividerColor(ColorScheme scheme)
{
    return SchemeColor {QColor::fromRgbF(0, 0, 0, 0.12f), QColor::fromRgbF(1, 1, 1, 0.12f)}.in(scheme);
}

// The panel's background runs from the top-left to the bottom-right corner.
QLinearGradient backgroundGradient(ColorScheme scheme, const QRectF& area)
{
    QLinearGradient gradient(area.topLeft(), area.bottomRight());
    if (scheme == ColorScheme::dark) {
        gradient.setColorAt(0, QColor::fromRgbF(0.12f, 0.13f, 0.16f));
        gradient.setColorAt(1, QColor::fromRgbF(0.09f, 0.10f, 0.12f));
    } else {
        gradient.setColorAt(0, QColor::fromRgbF(0.92f, 0.94f, 0.98f));
        gradient.setColorAt(1, QColor::fromRgbF(0.965f, 0.968f, 0.975f));
    }
    return gradient;
}

} // namespace

MenuContentView::MenuContentView(BorderWorkflowModel& model, bool isDetachedWindowContent, QWidget* parent)
    : MenuContentView(model, nullptr, isDetachedWindowContent, parent)
{
}

MenuContentView::MenuContentView(BorderWorkflowModel& model, PanelPresentation& presentation,
    bool isDetachedWindowContent, QWidget* parent)
    : MenuContentView(model, &presentation, isDetachedWindowContent, parent)
{
}

MenuContentView::MenuContentView(BorderWorkflowModel& model, PanelPresentation* presentation,
    bool isDetachedWindowContent, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_settings(model.settings())
    , m_isDetachedWindowContent(isDetachedWindowContent)
    , m_panel(presentation ? *presentation : m_ownPresentation)
    , m_heights(std::make_unique<PanelHeightPublisher>(model, m_panel))
{
    setObjectName(QStringLiteral("menuContentView"));
    // Before any of the panel's buttons is asked what it is.
    ButtonAccessible::giveEveryButton();
    // The sections take their colours from the theme as they are built.
    Theme::current().follow(m_settings);
    build();
    connectModel();
    connectPanelState();
    subscribeToRequests();
    refreshSizes();
    new ReadingOrderTabChain(this);
}

MenuContentView::~MenuContentView() = default;

void MenuContentView::build()
{
    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("panelBody"));
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_header = new HeaderBar(m_model, m_panel);
    column->addWidget(m_header);
    m_dividers[0] = makeDivider(m_body);
    column->addWidget(m_dividers[0]);

    auto* sections = new QWidget;
    sections->setObjectName(QStringLiteral("panelSections"));
    auto* sectionsColumn = new QVBoxLayout(sections);
    sectionsColumn->setContentsMargins(0, 0, 0, 0);
    sectionsColumn->setSpacing(0);

    auto* middle = new QWidget;
    middle->setObjectName(QStringLiteral("middleSections"));
    m_middleLayout = new QVBoxLayout(middle);
    // The look sections and the drop and save section share one inset and one gap.
    m_middleLayout->setContentsMargins(middleInset, middleInset, middleInset, middleInset);
    m_middleLayout->setSpacing(middleInset);
    m_ioSection = new DropAndSaveSection(m_model, m_panel);
    m_middleLayout->addWidget(m_ioSection, 1);
    sectionsColumn->addWidget(middle, 1);
    m_dividers[1] = makeDivider(sections);
    sectionsColumn->addWidget(m_dividers[1]);
    m_footer = new FooterBar(m_model, m_panel);
    sectionsColumn->addWidget(m_footer);

    m_workingArea = new PanelWorkingArea(sections, m_body);
    column->addWidget(m_workingArea, 1);

    m_feedback = new DropzoneProcessingFeedback(m_model, m_panel, this);
    m_actions = new PanelActions(m_model, m_panel, *m_heights, this);
    m_crop = new PreviewCropSession(m_model, m_panel, this);
    m_ioSection->previewDropzone()->setCropSession(m_crop);
    m_edit = new PreviewImageEditSession(m_model, m_panel, this);
    // The editor's screen lies over the sections while it is open; its large window hangs off the
    // panel.
    m_editHost = new PreviewImageEditHost(m_model, m_panel, *m_edit, this);
    m_workingArea->setWorkspace(m_editHost->embeddedOverlay());
    m_keys = new PanelKeyMonitors(m_model, m_panel, keyActions(), this);
    m_preferences = new PreferencesSheetPresenter(m_model, m_panel, this);
    // The preferences card never scrolls: while it shows, the panel asks for its whole height.
    connect(m_preferences, &PreferencesSheetPresenter::requiredHeightChanged, this, [this] {
        measureContentHeight();
        if (m_onScreen)
            m_heights->publishPreferredHeightIfNeeded(true);
    });
    m_processingOverlay = new DropzoneProcessingOverlay(m_model, m_panel);
    m_ioSection->setProcessingOverlay(m_processingOverlay);
    m_bordersSection = new BordersSection(m_model, m_panel, lookPanelHooks());
    m_bordersSection->setPresetBar(new PresetBarView(m_model, m_panel));
    addMiddleSection(m_bordersSection);
    // The smart-colour strip under the frame rows, and the preview's overlays.
    m_bordersSection->setSmartColorStrip(SmartColorStripWiring::makeStrip(m_model));
    const PreviewOverlayHooks overlayHooks {
        [this] { return m_ioSection->savePreviewHelpText(); }, [this] { openQuickLookPreview(true); }};
    using Slot = PreviewDropzone::OverlaySlot;
    m_sourceControls = new PreviewSourceControls(m_model, m_panel);
    m_ioSection->setPreviewOverlay(Slot::sourceControls, m_sourceControls);
    m_ioSection->setPreviewOverlay(
        Slot::hoverActions, new PreviewActionLayer(m_model, m_panel, overlayHooks));
    m_ioSection->setPreviewOverlay(Slot::quickLook, new PreviewToolColumn(m_model, m_panel, overlayHooks));
    auto* options = new OptionsSection(m_model, m_panel, lookPanelHooks());
    options->setFormatCompactControl(new FormatCompactControl(m_model, m_panel, lookPanelHooks()));
    options->setBlackAndWhiteCompactControl(
        new BlackAndWhiteCompactControl(m_model, m_panel, lookPanelHooks()));
    addMiddleSection(options);

    connect(m_footer, &FooterBar::shortcutSheetRequested, this, &MenuContentView::presentShortcutCheatSheet);
    // Over the whole panel while its flag is set, under the review card.
    m_shortcutSheet = new ShortcutCheatSheetWorkspace(m_settings, m_panel, this);
    connect(m_shortcutSheet, &ShortcutCheatSheetWorkspace::closeRequested, this,
        &MenuContentView::dismissShortcutCheatSheet);

    // The natural height is known once the body's layout has settled.
    m_body->installEventFilter(this);

    if (m_isDetachedWindowContent)
        setMinimumWidth(panelWidth);
    else
        setFixedWidth(panelWidth);

    connect(m_ioSection, &DropAndSaveSection::preferencesRequested, this,
        &MenuContentView::presentPreferencesOverlay);
    // A double click on the preview shows Quick Look, and shows it again when it is open already.
    connect(
        m_ioSection, &DropAndSaveSection::quickLookRequested, this, [this] { openQuickLookPreview(false); });
    connect(m_ioSection, &DropAndSaveSection::previewCropDraftChanged, m_crop,
        &PreviewCropSession::setPreviewCropDraft);
}

QWidget* MenuContentView::sections() const
{
    return m_workingArea->sections();
}

QSize MenuContentView::sizeHint() const
{
    QSize hint = m_body->sizeHint();
    if (m_preferences)
        hint.setHeight(std::max(hint.height(), m_preferences->requiredHeight()));
    return hint;
}

void MenuContentView::addMiddleSection(QWidget* section)
{
    m_middleLayout->insertWidget(m_middleLayout->indexOf(m_ioSection), section);
}

void MenuContentView::setWindowModeSource(std::function<bool()> isDetachedWindowModeActive)
{
    m_isDetachedWindowModeActive = std::move(isDetachedWindowModeActive);
}

bool MenuContentView::belongsToCurrentWindowMode() const
{
    const bool detached
        = m_isDetachedWindowModeActive ? m_isDetachedWindowModeActive() : m_settings.detachedWindowMode();
    return m_isDetachedWindowContent == detached;
}

bool MenuContentView::isPreviewCropWorkspaceVisible() const
{
    return m_panel.isPreviewCropWorkspaceVisible(!m_model.livePreview().previewBorderedImage().isNull());
}

bool MenuContentView::isOverlayWorkspaceVisible() const
{
    return m_panel.isOverlayWorkspaceVisible(!m_model.livePreview().previewBorderedImage().isNull());
}

bool MenuContentView::isReviewPromptVisible() const
{
    // A build without a review page has nothing to ask for. The prompt stays due all the same, so
    // a build that has a page asks when it runs.
    return m_model.batchQueue().reviewPromptState().has_value()
        && m_actions->reviewLinks().hasPage(L10n::currentLanguageCode() == QLatin1String("de"))
        && !isOverlayWorkspaceVisible() && !m_panel.flag(PanelState::Flag::showPreferences);
}

void MenuContentView::connectModel()
{
    connect(
        &m_model.livePreview(), &LivePreview::previewBorderedImageChanged, this, [this](const QImage& image) {
            const bool present = !image.isNull();
            refreshSizes();
            refreshInteractivity();
            if (m_onScreen && present != m_hadBorderedPreview)
                m_heights->publishPreferredHeightIfNeeded(true);
            m_hadBorderedPreview = present;
        });
    connect(&m_model.batchQueue(), &BatchQueue::reviewPromptStateChanged, this,
        &MenuContentView::refreshReviewPrompt);
    // The shop page follows the language, and a build may have a page for one language only.
    connect(&L10n::notifier(), &L10nNotifier::languageChanged, this, &MenuContentView::refreshReviewPrompt);
    connect(&m_settings, &AppSettings::doubleBorderEnabledChanged, this, [this](bool on) {
        if (!m_panel.flag(PanelState::Flag::isFrameModeTransitionAnimating))
            m_actions->showSecondFrameRows(on);
        refreshSizes();
    });
    for (auto changed : {&AppSettings::shadowEnabledChanged, &AppSettings::roundedCornersEnabledChanged,
             &AppSettings::beveledCornersEnabledChanged})
        connect(&m_settings, changed, this, &MenuContentView::refreshSizes);
    connect(&m_settings, &AppSettings::popoverHeightChanged, this, &MenuContentView::refreshSizes);
    connect(&m_settings, &AppSettings::detachedWindowModeChanged, this, &MenuContentView::refreshSizes);
    themeWith(this, [this](const Theme& theme) { applyColors(theme); });

    // The whole look, as the preset bar and the session's frame remember it: many setters may fire
    // for one edit, so the remembered look is brought up to date once they are all through.
    connect(&m_settings, &AppSettings::lookChanged, this, [this] {
        if (!m_onScreen || m_lookSyncQueued)
            return;
        m_lookSyncQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_lookSyncQueued = false;
                m_model.notifySettingsChanged();
            },
            Qt::QueuedConnection);
    });
}

void MenuContentView::connectPanelState()
{
    connect(&m_panel, &PanelState::flagChanged, this, [this](PanelState::Flag which, bool on) {
        mirrorFlag(which, on);
        switch (which) {
        case PanelState::Flag::showPreferences:
        case PanelState::Flag::isShortcutCheatSheetVisible:
        case PanelState::Flag::isPreviewCropEditorVisible:
        case PanelState::Flag::isPreviewImageEditVisible:
            refreshInteractivity();
            refreshReviewPrompt();
            break;
        case PanelState::Flag::isFrameModeTransitionAnimating:
            m_ioSection->refreshMinimumHeight();
            break;
        default:
            break;
        }
    });
    connect(&m_panel, &PanelState::openDropdownChanged, this, [this] {
        // A hidden instance keeps its own state but must not speak for the one on screen.
        if (m_onScreen)
            m_panel.presentation().setCompactDropdownPresented(m_panel.isAnyCompactPopoverOpen());
    });
    connect(&m_panel, &PanelState::measureChanged, this, [this](PanelState::Measure which) {
        if (which == PanelState::Measure::measuredContentHeight)
            refreshSizes();
    });
}

void MenuContentView::mirrorFlag(PanelState::Flag which, bool on)
{
    using Flag = PanelState::Flag;
    // A hidden instance keeps its own state but must not speak for the one on screen.
    if (!m_onScreen)
        return;
    switch (which) {
    case Flag::showPreferences:
        m_panel.presentation().setPreferencesPresented(on);
        if (on)
            QMetaObject::invokeMethod(
                this, &MenuContentView::clearTextFocusAcrossWindows, Qt::QueuedConnection);
        break;
    case Flag::isShortcutCheatSheetVisible:
        m_panel.presentation().setShortcutCheatSheetPresented(on);
        break;
    default:
        break;
    }
}

void MenuContentView::subscribeToRequests()
{
    NotificationHub& hub = NotificationHub::shared();
    using Flag = PanelState::Flag;
    auto on = [this, &hub](const char* name, bool modeChecked, std::function<void()> action) {
        hub.subscribe(
            QString::fromLatin1(name), this, [this, modeChecked, action = std::move(action)](auto&) {
                if (!modeChecked || belongsToCurrentWindowMode())
                    action();
            });
    };
    // What a request opens belongs to the window the user sees; opened in the hidden one it would
    // pop up where that window was, or wait there for its next showing.
    on(Notifications::requestOpenAbout, true, [this] { m_header->requestAbout(); });
    on(Notifications::requestOpenPreferences, true, [this] { presentPreferencesOverlay(); });
    on(Notifications::requestClosePreferences, false, [this] { m_preferences->dismiss(); });
    on(Notifications::requestOpenPopover, false, [this] {
        m_model.batchQueue().presentPendingReviewPromptIfNeeded();
        restoreCompactPopoverIfNeeded(0.16);
    });
    on(Notifications::requestAnimatedBorderSwap, true, [this] { animateDoubleBorderSwap(); });
    on(Notifications::requestCloseCompactDropdowns, true, [this] { closeCompactDropdowns(); });
    on(Notifications::requestCancelPreviewCropEdit, true, [this] {
        if (m_panel.flag(Flag::isPreviewCropEditorVisible))
            cancelPreviewCropDraftAndClose();
    });
    on(Notifications::requestCancelPreviewImageEdit, true, [this] {
        if (m_panel.flag(Flag::isPreviewImageEditVisible))
            cancelPreviewImageEditDraftAndClose();
    });
    on(Notifications::requestTogglePreviewImageEditPreviewStyle, true, [this] {
        if (m_panel.flag(Flag::isPreviewImageEditVisible))
            togglePreviewImageEditPreviewStyle();
    });
    on(Notifications::requestTogglePreviewImageEditCompare, true, [this] {
        if (m_panel.flag(Flag::isPreviewImageEditVisible))
            setPreviewImageEditComparisonVisible(!m_panel.flag(Flag::isPreviewImageEditShowingBefore));
    });
    on(Notifications::requestTogglePreviewImageEditFullscreen, true, [this] {
        if (m_panel.flag(Flag::isPreviewImageEditVisible))
            m_edit->setFullscreenPresented(!m_panel.flag(Flag::previewImageEditFullscreenPresented));
    });
    on(Notifications::requestTogglePreviewImageEditZoom, true, [this] {
        if (m_panel.flag(Flag::isPreviewImageEditVisible))
            m_editHost->togglePreviewZoom();
    });
    on(Notifications::requestOpenShortcutCheatSheet, true, [this] { presentShortcutCheatSheet(); });
    on(Notifications::requestCloseShortcutCheatSheet, false, [this] {
        if (m_panel.flag(Flag::isShortcutCheatSheetVisible))
            dismissShortcutCheatSheet();
    });
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            handleAppDidBecomeActive();
    });
}

void MenuContentView::appear()
{
    using Flag = PanelState::Flag;
    m_hadBorderedPreview = !m_model.livePreview().previewBorderedImage().isNull();
    settleHeight();
    m_onScreen = true;
    measureContentHeight();
    m_heights->publishPreferredHeightIfNeeded(true);
    m_model.batchQueue().presentPendingReviewPromptIfNeeded();
    refreshReviewPrompt();
    updateReviewPromptAutoCloseSuspension(isReviewPromptVisible());
    m_feedback->updateDropzoneProcessingOverlay(m_model.batchQueue().isProcessing());
    installKeyMonitors();
    m_actions->showSecondFrameRows(m_settings.doubleBorderEnabled());
    // A glow background chosen by a preset or a random look lasts until the panel is next shown.
    if (m_settings.outputBackgroundStyle() != OutputBackgroundStyle::solid)
        m_settings.setOutputBackgroundStyle(OutputBackgroundStyle::solid);
    m_actions->closeAuraDropdown();
    if (m_model.smartLooks().extractedColors().isEmpty()
        && !m_model.livePreview().previewSourceURL().isEmpty())
        m_model.smartLooks().extractColorsFromPreview(m_model.livePreview().previewSourceURL());
    refreshClipboardAvailability();
    // The draft crop, the editor's adjustments and style, and whether the editor is open.
    m_crop->panelDidAppear();
    m_edit->panelDidAppear();
    // A test hook, not a control: the application offers nothing that opens the image editor, so
    // with this variable set, showing the panel over a loaded preview opens it.
    if (qEnvironmentVariableIsSet("TESSALINE_OPEN_IMAGE_EDITOR")
        && !m_model.livePreview().previewBorderedImage().isNull())
        m_edit->open();
    // The shared presentation held the other instance's flags, or this one's from before it hid:
    // the tray controller's keys must see what this panel shows now.
    PanelPresentation& presentation = m_panel.presentation();
    presentation.setPreferencesPresented(m_panel.flag(Flag::showPreferences));
    presentation.setShortcutCheatSheetPresented(m_panel.flag(Flag::isShortcutCheatSheetVisible));
    presentation.setPreviewCropEditorPresented(m_panel.flag(Flag::isPreviewCropEditorVisible));
    presentation.setCompactDropdownPresented(m_panel.isAnyCompactPopoverOpen());
    m_afterAppearing.schedule(0.15, [this] {
        refreshClipboardAvailability();
        restoreCompactPopoverIfNeeded(0.05);
    });
    pollClipboard();
}

void MenuContentView::disappear()
{
    updateReviewPromptAutoCloseSuspension(false);
    m_onScreen = false;
    m_clipboardPoll.cancel();
    removeKeyMonitors();
    m_crop->panelDidDisappear();
    // An open dropdown closes with the panel; only the Quick Look round trip brings it back.
    closeCompactDropdowns();
    m_panel.presentation().setCompactDropdownPresented(false);
    m_panel.presentation().setShortcutCheatSheetPresented(false);
    m_actions->dismissShortcutCheatSheet();
    m_edit->panelDidDisappear();
}

bool MenuContentView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_body && event->type() == QEvent::LayoutRequest && !m_measureQueued) {
        // Measured after the layout has taken the request, so the hint is the new one.
        m_measureQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_measureQueued = false;
                measureContentHeight();
            },
            Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void MenuContentView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_onScreen)
        appear();
}

void MenuContentView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (m_onScreen && !isVisible())
        disappear();
}

void MenuContentView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    for (QWidget* layer : {m_body, static_cast<QWidget*>(m_reviewPrompt.data())})
        if (layer)
            layer->setGeometry(rect());
}

void MenuContentView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), backgroundGradient(Theme::current().scheme(), QRectF(rect())));
}

void MenuContentView::mousePressEvent(QMouseEvent* event)
{
    // A click that no control took, anywhere on the panel, closes an open dropdown; a click on a
    // control acts on that control and leaves the dropdown as it is.
    if (event->button() == Qt::LeftButton && isAnyCompactPopoverOpen())
        closeCompactDropdowns();
    QWidget::mousePressEvent(event);
}

void MenuContentView::keyPressEvent(QKeyEvent* event)
{
    // Arrow keys that no control took move nothing on the panel itself.
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void MenuContentView::settleHeight()
{
    // The drop zones' height follows the window's, and the window's the content's: a first
    // measure can lift the window past the step where the zones grow, and the zones then make the
    // content taller still. Measured until it rests, the panel asks for its height once, as it
    // does at every later showing; measured once, the zones' growth would wait for a later request
    // that the pace of unforced requests may turn away.
    for (int round = 0; round < 3; ++round) {
        refreshCachedSizes();
        const double before = m_panel.measure(PanelState::Measure::measuredContentHeight);
        measureContentHeight();
        if (round > 0 && m_panel.measure(PanelState::Measure::measuredContentHeight) == before)
            break;
        refreshSizes();
    }
    m_shownBefore = true;
}

void MenuContentView::refreshCachedSizes()
{
    if (m_shownBefore)
        return;
    // Until a layout has run once, a child's new size goes no further up than its own parent's
    // layout, and the layouts above keep the size they read while the panel was being built. Every
    // cached size is read anew, innermost first, before the panel is first measured.
    const QList<QWidget*> widgets = findChildren<QWidget*>();
    for (auto widget = widgets.crbegin(); widget != widgets.crend(); ++widget)
        (*widget)->updateGeometry();
    for (QLayout* layout : findChildren<QLayout*>())
        layout->invalidate();
}

void MenuContentView::measureContentHeight()
{
    // While a framed preview shows in the popover the height stays where it is, so the popover does
    // not jump as preview images arrive.
    if (!m_model.livePreview().previewBorderedImage().isNull() && !m_settings.detachedWindowMode())
        return;
    const double rounded = std::round(double(sizeHint().height()));
    if (std::abs(m_panel.measure(PanelState::Measure::measuredContentHeight) - rounded) >= 1)
        m_panel.setMeasure(PanelState::Measure::measuredContentHeight, rounded);
    if (!m_settings.detachedWindowMode() && m_onScreen)
        m_heights->publishPreferredHeightIfNeeded(false);
}

void MenuContentView::refreshSizes()
{
    m_ioSection->setBoundedWindowHeight(m_heights->boundedWindowHeight());
    m_ioSection->setPreviewContainerHeight(m_heights->previewContainerHeight());
}

void MenuContentView::refreshInteractivity()
{
    const bool blocked = isInteractionBlockingOverlayVisible();
    m_workingArea->setBlocked(blocked);
    // Under the preferences or the review card the whole panel is inert.
    const bool covered
        = (m_panel.flag(PanelState::Flag::showPreferences) && hasPreferencesOverlay()) || m_reviewPrompt;
    m_body->setEnabled(!covered);
    m_body->setAttribute(Qt::WA_TransparentForMouseEvents, covered);
}

void MenuContentView::refreshReviewPrompt()
{
    const bool visible = isReviewPromptVisible();
    const bool isGerman = L10n::currentLanguageCode() == QLatin1String("de");
    if (visible == !m_reviewPrompt.isNull()) {
        if (m_reviewPrompt && m_model.batchQueue().reviewPromptState()) {
            m_reviewPrompt->setThreshold(m_model.batchQueue().reviewPromptState()->threshold);
            m_reviewPrompt->setIsGerman(isGerman);
        }
        return;
    }
    if (visible) {
        const int threshold = m_model.batchQueue().reviewPromptState()
            ? m_model.batchQueue().reviewPromptState()->threshold
            : m_settings.reviewPromptNextThreshold();
        m_reviewPrompt = new ReviewPromptOverlayView(threshold, isGerman, m_actions->reviewLinks());
        m_reviewPrompt->setParent(this);
        m_reviewPrompt->setGeometry(rect());
        connect(m_reviewPrompt, &ReviewPromptOverlayView::laterRequested, &m_model.batchQueue(),
            &BatchQueue::postponeReviewPrompt);
        connect(m_reviewPrompt, &ReviewPromptOverlayView::neverRequested, &m_model.batchQueue(),
            &BatchQueue::disableReviewPrompt);
        auto* fade = new QGraphicsOpacityEffect(m_reviewPrompt);
        fade->setOpacity(0);
        m_reviewPrompt->setGraphicsEffect(fade);
        m_reviewPrompt->show();
        m_reviewPrompt->raise();
        Animations::animate(fade, "opacity", 1.0, reviewPromptFadeSeconds, Animations::easeInOut());
    } else if (m_reviewPrompt) {
        dismissReviewPrompt();
    }
    refreshInteractivity();
    if (m_onScreen)
        updateReviewPromptAutoCloseSuspension(visible);
}

void MenuContentView::dismissReviewPrompt()
{
    ReviewPromptOverlayView* leaving = m_reviewPrompt;
    m_reviewPrompt = nullptr;
    if (m_leavingReviewPrompt)
        m_leavingReviewPrompt->deleteLater();
    // The panel under it answers at once; the card only fades.
    leaving->setAttribute(Qt::WA_TransparentForMouseEvents);
    leaving->clearFocus();
    auto* fade = static_cast<QGraphicsOpacityEffect*>(leaving->graphicsEffect());
    QVariantAnimation* fading
        = Animations::animate(fade, "opacity", 0.0, reviewPromptFadeSeconds, Animations::easeInOut());
    if (!fading) {
        leaving->deleteLater();
        return;
    }
    m_leavingReviewPrompt = leaving;
    connect(fading, &QVariantAnimation::finished, leaving, &QObject::deleteLater);
}

void MenuContentView::refreshClipboardAvailability()
{
    if (m_sourceControls)
        m_sourceControls->refreshClipboardAvailability();
}

void MenuContentView::pollClipboard()
{
    m_clipboardPoll.schedule(clipboardPollSeconds, [this] {
        refreshClipboardAvailability();
        pollClipboard();
    });
}

void MenuContentView::applyColors(const Theme& theme)
{
    const ColorScheme scheme = theme.scheme();
    // Only the panel's own hairlines: a section's frames keep their own colours.
    for (QFrame* divider : m_dividers) {
        QPalette palette = divider->palette();
        palette.setColor(QPalette::WindowText, dividerColor(scheme));
        divider->setPalette(palette);
    }
    update();
}

void MenuContentView::clearTextFocusAcrossWindows()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        if (QWidget* focused = window->focusWidget())
            focused->clearFocus();
    }
}

void MenuContentView::presentPreferencesOverlay()
{
    // Until the preferences sheet is built there is nothing to show, and an inert panel with
    // nothing over it would look broken.
    if (!hasPreferencesOverlay())
        return;
    clearTextFocusAcrossWindows();
    QMetaObject::invokeMethod(
        this, [this] { m_preferences->present(); }, Qt::QueuedConnection);
}

void MenuContentView::handleAppDidBecomeActive()
{
    m_model.batchQueue().presentPendingReviewPromptIfNeeded();
    refreshClipboardAvailability();
    if (m_model.livePreview().previewBorderedImage().isNull())
        m_model.livePreview().schedulePreviewRefresh(true);
    restoreCompactPopoverIfNeeded(0.1);
}
