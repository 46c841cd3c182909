/*
 * Accepts a picture by drop, click or key press, hands it to the preview session, and draws
 * whatever the live preview then reports. Signals from the live preview, the settings and the
 * panel state drive the refresh methods, which push fresh values into the canvas; nothing is
 * fetched while painting the picture itself. The canvas and the hint exclude each other:
 * refreshContent decides which one exists, and the other methods test the pointers. Hover, drop
 * target and focus are kept as flags in the shared PanelState rather than here. Children are
 * placed by hand in layoutChildren, so whatever adds or resizes one has to end up there.
 */
#include "PreviewDropzone.h"

#include "AppSettings.h"
#include "BorderWorkflowModel.h"
#include "DropAndSaveContent.h"
#include "DropHintText.h"
#include "DropzoneSurface.h"
#include "ImageContentTransform.h"
#include "L10n.h"
#include "LivePreview.h"
#include "PanelColors.h"
#include "PanelState.h"
#include "PressableAccessible.h"
#include "PreviewCanvasView.h"
#include "PreviewCropSession.h"
#include "PreviewSession.h"
#include "Retranslate.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// Inset in pixels on all four sides, so a zone 300 wide gives a canvas 296 wide and the zone's
// painted edge stays uncovered around it.
constexpr int canvasPadding = 2;

} // namespace

PreviewDropzone::PreviewDropzone(BorderWorkflowModel& model, PanelState& panel, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_panel(panel)
{
    setObjectName(QStringLiteral("previewDropzone"));
    setAcceptDrops(true);
    setFocusPolicy(Qt::TabFocus);
    // The slot is named by a string, so renaming choosePreviewImage without changing it here would
    // not be caught by the compiler.
    PressableAccessible::pressEveryWidgetOfClass(staticMetaObject, "choosePreviewImage");

    AppSettings& settings = m_model.settings();
    connect(&m_model.livePreview(), &LivePreview::previewBorderedImageChanged, this,
        [this] { refreshContent(); });
    connect(
        &m_model.livePreview(), &LivePreview::previewOriginalImageChanged, this, [this] { refreshCanvas(); });
    connect(
        &m_model.livePreview(), &LivePreview::previewContentRectChanged, this, [this] { refreshCanvas(); });
    // The four corner settings share one refresh, which reads them all again, so the order in
    // which they change does not matter.
    const auto mask = [this] { refreshMask(); };
    connect(&settings, &AppSettings::roundedCornersEnabledChanged, this, mask);
    connect(&settings, &AppSettings::cornerRadiusPercentChanged, this, mask);
    connect(&settings, &AppSettings::beveledCornersEnabledChanged, this, mask);
    connect(&settings, &AppSettings::bevelDepthPercentChanged, this, mask);
    // The hint is given its scheme when it is built and so has to be remade, while the zone's own
    // colours are looked up at each paint and need only a repaint.
    const auto recolour = [this] {
        rebuildHint();
        update();
    };
    connect(&settings, &AppSettings::interfaceAppearanceModeChanged, this, recolour);
    connect(&settings, &AppSettings::observedSystemColorSchemeChanged, this, recolour);
    connect(&m_panel, &PanelState::flagChanged, this, [this](PanelState::Flag which, bool) {
        if (which == PanelState::Flag::isPreviewDropTargeted)
            update();
        else if (which == PanelState::Flag::isPreviewCropEditorVisible)
            refreshLiveTransform();
    });
    // The overlays show while the keyboard is on the zone or on their buttons, so that Tab can reach
    // them; the flag follows the focus wherever it goes next.
    // The panel's state goes before its widgets, so a focus change while they are deleted must not
    // reach it.
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this,
        [this, panel = QPointer<PanelState>(&m_panel)](QWidget*, QWidget* now) {
            // When the focus leaves the application `now` is null; holds() then returns false and
            // the flag is cleared.
            if (panel)
                panel->setFlag(PanelState::Flag::isPreviewFocused, holds(now));
        });

    retranslateWith(this, [this] {
        const QString text = L10n::t(L10nKey::previewDropHint);
        setToolTip(text);
        setAccessibleName(DropHintText::split(text).title);
        rebuildHint();
    });
    // A preview that existed before the connections above were made sends no change signal for
    // this zone, so the first state is read here.
    refreshContent();
}

PreviewDropzone::~PreviewDropzone()
{
    // QWidget's destructor deletes the child widgets after this class's members are gone, yet
    // connections last until QObject's destructor. Without this line a focus change in between
    // would run the lambda on a half-destroyed zone.
    disconnect(m_focusWatch);
}

ColorScheme PreviewDropzone::scheme() const
{
    return m_model.settings().resolvedColorScheme();
}

bool PreviewDropzone::editorOpen() const
{
    return m_panel.flag(PanelState::Flag::isPreviewCropEditorVisible)
        || m_panel.flag(PanelState::Flag::isPreviewImageEditVisible);
}

// Creates the canvas when the first picture arrives and deletes it when the picture goes. If one
// picture merely replaces another, neither branch runs and the existing canvas is refilled by
// refreshCanvas.
void PreviewDropzone::refreshContent()
{
    const bool hasPreview = !m_model.livePreview().previewBorderedImage().isNull();
    if (hasPreview && !m_canvas) {
        m_canvas = new PreviewCanvasView(this);
        m_canvas->setObjectName(QStringLiteral("previewCanvas"));
        connect(m_canvas, &PreviewCanvasView::contentTransformChanged, this,
            [this](
                const ImageContentTransform& transform) { Q_EMIT previewCropDraftChanged(transform, true); });
        connect(m_canvas, &PreviewCanvasView::contentTransformEnded, this,
            [this](const ImageContentTransform& transform) {
                Q_EMIT previewCropDraftChanged(transform, false);
            });
        // A picture that arrives after the overlays were laid on the zone must stay under them.
        m_canvas->lower();
        m_canvas->show();
        // Mask and transform changes made while there was no canvas were dropped by the early
        // returns in these two methods, so a new canvas has to be given the current values now.
        refreshMask();
        refreshLiveTransform();
    } else if (!hasPreview && m_canvas) {
        delete m_canvas;
        m_canvas = nullptr;
        // With no edges left, paintEvent goes back to the plain zone fill.
        m_previewEdges.clear();
    }
    // Has to follow the creation or deletion above, because rebuildHint reads m_canvas to decide
    // whether a hint belongs on the zone.
    rebuildHint();
    refreshCanvas();
}

// Any one of the live preview's three signals leads here, and the bordered image, the original and
// the content rectangle are all set again together.
void PreviewDropzone::refreshCanvas()
{
    if (!m_canvas)
        return;
    const QImage bordered = m_model.livePreview().previewBorderedImage();
    m_canvas->setBorderedImage(bordered);
    // Kept for paintEvent, which adjusts the zone's fill to these colours; hence the repaint
    // requested next.
    m_previewEdges = DropAndSaveContent::outerEdgeColors(bordered);
    update();
    m_canvas->setEditableImage(m_model.livePreview().previewOriginalImage());
    m_canvas->setContentRectInImage(QRectF(m_model.livePreview().previewContentRect()));
    layoutChildren();
}

void PreviewDropzone::refreshMask()
{
    if (!m_canvas)
        return;
    const AppSettings& settings = m_model.settings();
    PreviewContentMaskShape mask;
    mask.roundedCornersEnabled = settings.roundedCornersEnabled();
    mask.cornerRadiusPercent = settings.cornerRadiusPercent();
    mask.beveledCornersEnabled = settings.beveledCornersEnabled();
    mask.bevelDepthPercent = settings.bevelDepthPercent();
    m_canvas->setContentMask(mask);
}

// The session is not owned. It is held through a QPointer, so once it is deleted the next refresh
// falls back to the identity transform.
void PreviewDropzone::setCropSession(const PreviewCropSession* session)
{
    m_cropSession = session;
    refreshLiveTransform();
}

// Identity and nullopt differ: identity is a live transform that leaves the photo uncropped in the
// editor, nullopt means no live transform at all.
void PreviewDropzone::refreshLiveTransform()
{
    if (!m_canvas)
        return;
    // Only the crop editor moves the photo; otherwise the canvas shows it as rendered.
    if (m_panel.flag(PanelState::Flag::isPreviewCropEditorVisible))
        m_canvas->setLiveContentTransform(
            m_cropSession ? m_cropSession->draft() : ImageContentTransform::identity());
    else
        m_canvas->setLiveContentTransform(std::nullopt);
}

void PreviewDropzone::rebuildHint()
{
    delete m_hint;
    m_hint = nullptr;
    if (m_canvas)
        return;
    m_hint = new DropHintText(scheme(), L10n::t(L10nKey::previewDropHint), std::nullopt, std::nullopt,
        std::nullopt, {}, nullptr, this);
    m_hint->setObjectName(QStringLiteral("previewDropHint"));
    // Presses on the hint's text fall through to the zone, whose own mouse handlers treat them as
    // clicks.
    m_hint->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A new child is stacked on top of its siblings, so a hint rebuilt after the overlays were set
    // would otherwise cover them.
    m_hint->lower();
    m_hint->show();
    layoutChildren();
}

// Passing null empties the slot, and passing the overlay already held keeps it. A replaced overlay
// is deleted only once control returns to the event loop, so it may be replaced from one of its
// own handlers.
void PreviewDropzone::setOverlay(OverlaySlot slot, QWidget* overlay)
{
    QPointer<QWidget>& held = m_overlays[std::size_t(slot)];
    if (held && held != overlay)
        held->deleteLater();
    held = overlay;
    if (overlay) {
        overlay->setParent(this);
        overlay->show();
    }
    // Each raise puts a widget on top, so later slots end above earlier ones: where both lie at
    // the bottom, sessionDots covers sourceControls.
    for (const QPointer<QWidget>& each : m_overlays)
        if (each)
            each->raise();
    layoutChildren();
}

void PreviewDropzone::setBoundedWindowHeight(double height)
{
    if (m_boundedWindowHeight == height)
        return;
    m_boundedWindowHeight = height;
    layoutChildren();
}

void PreviewDropzone::layoutChildren()
{
    const QRect bounds = rect();
    if (m_canvas) {
        const QRect padded = bounds.adjusted(canvasPadding, canvasPadding, -canvasPadding, -canvasPadding);
        m_canvas->setGeometry(padded);
        // The canvas height depends on the window height as well as the zone's, which is why
        // setBoundedWindowHeight lays the children out again.
        m_canvas->setCanvasHeight(
            DropAndSaveContent::previewCanvasHeight(bounds.height(), m_boundedWindowHeight));
    }
    DropzoneSurface::centreHint(m_hint, bounds);
    for (int index = 0; index < overlaySlotCount; ++index) {
        QWidget* overlay = m_overlays[std::size_t(index)];
        if (!overlay)
            continue;
        // An overlay that prefers more room than the zone has is cut to the zone: 400 wide in a
        // zone of 300 becomes 300.
        const QSize size = overlay->sizeHint().boundedTo(bounds.size());
        QRect area(QPoint(0, 0), size);
        switch (OverlaySlot(index)) {
        case OverlaySlot::sourceControls:
        case OverlaySlot::sessionDots:
            // Centring sets the horizontal place and moveBottom then corrects only the vertical
            // one. In a 300 by 200 zone, a 120 by 40 overlay lands at x 90, y 160.
            area.moveCenter(bounds.center());
            area.moveBottom(bounds.bottom());
            break;
        case OverlaySlot::hoverActions:
            area.moveTopRight(bounds.topRight());
            break;
        case OverlaySlot::quickLook:
            area.moveTopLeft(bounds.topLeft());
            break;
        case OverlaySlot::sessionNavigation:
            area.moveCenter(bounds.center());
            break;
        }
        overlay->setGeometry(area);
    }
}

bool PreviewDropzone::event(QEvent* event)
{
    // The zone has no layout: an overlay whose size changed asks for its place again this way.
    if (event->type() == QEvent::LayoutRequest)
        layoutChildren();
    return QWidget::event(event);
}

void PreviewDropzone::resizeEvent(QResizeEvent*)
{
    layoutChildren();
}

void PreviewDropzone::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool targeted = m_panel.flag(PanelState::Flag::isPreviewDropTargeted);
    DropAndSaveContent::ZoneColors colors = DropAndSaveContent::previewZoneColors(scheme(), targeted);
    // The drop target colours take precedence, so the fill is matched to the preview's edges only
    // while no drag is over the zone.
    if (!targeted && !m_previewEdges.isEmpty())
        colors.fill = DropAndSaveContent::previewZoneFill(
            colors.fill, PanelColors::palette(scheme()).color(QPalette::Window), m_previewEdges);
    DropzoneSurface::paint(painter, QRectF(rect()), colors);
    if (hasFocus())
        DropzoneSurface::paintFocusRing(painter, QRectF(rect()));
}

void PreviewDropzone::setHovered(bool hovered)
{
    // While the divider is dragged the pointer crosses the zone without meaning to hover it.
    if (m_panel.flag(PanelState::Flag::isResizingDropzones))
        return;
    m_panel.setFlag(PanelState::Flag::isPreviewHovered, hovered);
}

void PreviewDropzone::enterEvent(QEnterEvent*)
{
    setHovered(true);
}

void PreviewDropzone::leaveEvent(QEvent*)
{
    setHovered(false);
}

void PreviewDropzone::dragEnterEvent(QDragEnterEvent* event)
{
    if (!DropAndSaveContent::carriesLocalFiles(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // Set only for an accepted drag, and cleared again by whichever ends it, dragLeaveEvent or
    // dropEvent.
    m_panel.setFlag(PanelState::Flag::isPreviewDropTargeted, true);
}

void PreviewDropzone::dragLeaveEvent(QDragLeaveEvent*)
{
    m_panel.setFlag(PanelState::Flag::isPreviewDropTargeted, false);
}

void PreviewDropzone::dropEvent(QDropEvent* event)
{
    // Qt sends no leave event after a drop, so the highlight has to be cleared here too.
    m_panel.setFlag(PanelState::Flag::isPreviewDropTargeted, false);
    if (m_model.previewSession().processPreviewDroppedProviders(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void PreviewDropzone::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void PreviewDropzone::mouseReleaseEvent(QMouseEvent* event)
{
    // A click needs the left button pressed and released inside the zone; dragging out before
    // letting go cancels it.
    const bool click
        = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        choosePreviewImage();
}

void PreviewDropzone::keyPressEvent(QKeyEvent* event)
{
    if (DropzoneSurface::takePressKey(*event))
        choosePreviewImage();
    else
        QWidget::keyPressEvent(event);
}

bool PreviewDropzone::holds(const QWidget* widget) const
{
    return widget && (widget == this || isAncestorOf(widget));
}

// Walks the focus chain from the zone until it leaves the zone's own widgets or comes round again.
// With controls A, B and C after the zone and C hidden, the result is B.
QWidget* PreviewDropzone::lastShownStop() const
{
    QWidget* last = nullptr;
    for (QWidget* next = nextInFocusChain(); next != this && holds(next); next = next->nextInFocusChain())
        if ((next->focusPolicy() & Qt::TabFocus) && next->isVisible() && next->isEnabled())
            last = next;
    return last;
}

void PreviewDropzone::focusInEvent(QFocusEvent* event)
{
    // Read before the flag is set below, which would hide the answer. Shift+Tab from one of the
    // zone's own controls finds the flag already true, so the focus stays on the zone instead of
    // jumping back to the last control.
    const bool fromOutside = !m_panel.flag(PanelState::Flag::isPreviewFocused);
    // Now, not once the focus change is announced: Tab looks for the next control among the shown.
    m_panel.setFlag(PanelState::Flag::isPreviewFocused, true);
    // Shift+Tab from what follows the zone reads its controls backwards: the last one comes first.
    if (event->reason() == Qt::BacktabFocusReason && fromOutside)
        if (QWidget* last = lastShownStop()) {
            last->setFocus(Qt::BacktabFocusReason);
            return;
        }
    QWidget::focusInEvent(event);
}

// Click, key and accessibility press all end here, so the conditions are tested once for the three
// of them.
void PreviewDropzone::choosePreviewImage()
{
    // The editors' own gestures run on the zone; a press on a shown preview does nothing.
    if (editorOpen() || !m_model.livePreview().previewBorderedImage().isNull())
        return;
    m_model.previewSession().choosePreviewImage();
}

void PreviewDropzone::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends the double click in place of the second press, so with this false the release that
    // follows does not count as another click.
    m_pressed = false;
    if (event->button() != Qt::LeftButton || editorOpen())
        return;
    Q_EMIT quickLookRequested();
}
