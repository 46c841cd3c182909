/*
 * Shows a photo that can be zoomed, panned and compared with its earlier state across a draggable
 * split. One child view covers the whole area and reports pointer, scroll, drag and double-click;
 * a second, raised above it along the split, reports the split's drags. Pinches, and the wheel
 * with Control, arrive through event() or the event filter and end in magnifyChanged. Zoom and pan
 * are announced by signals once stored, and painting derives the photo's rectangle from them anew.
 * The pan is the photo's distance from the centred position, y downward, limited by panBound when
 * drawn.
 */
#include "ZoomableEditPreview.h"

#include "Animations.h"
#include "CompareHandleInteractionView.h"
#include "ImageEditText.h"
#include "ImageEditZoom.h"
#include "L10n.h"
#include "MouseTrackingView.h"
#include "PanelFonts.h"
#include "Retranslate.h"

#include <QNativeGestureEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The zoom above which the photo is taken to be zoomed in and can be panned.
constexpr double zoomedInThreshold = 1.001;
// Width of the strip that takes the mouse, wider than the drawn line (2) and knob (26) so that it
// is easier to grab.
constexpr double handleWidth = 34;
// A caption is shown only where this much of the view lies on its side of the split.
constexpr double captionRoom = 52;
// Zoom factor of one wheel notch with Control held: four notches double it.
constexpr double wheelNotchesPerDoubling = 4;
// The platform's pinch starts acting once its magnification has moved this far from 1.
constexpr double pinchStartThreshold = 0.01;

// Limits each axis to the range from -bound to +bound; the bound must not be negative. With a
// bound of 100 by 0, an offset of (130, -20) becomes (100, 0).
QSizeF clampedInto(const QSizeF& offset, const QSizeF& bound)
{
    return QSizeF(std::min(std::max(offset.width(), -bound.width()), bound.width()),
        std::min(std::max(offset.height(), -bound.height()), bound.height()));
}

QColor white(double opacity)
{
    QColor color(Qt::white);
    color.setAlphaF(float(opacity));
    return color;
}

QColor black(double opacity)
{
    QColor color(Qt::black);
    color.setAlphaF(float(opacity));
    return color;
}

// A double-headed horizontal arrow, drawn into `area`.
void paintLeftRightArrow(QPainter& painter, const QRectF& area, const QColor& color)
{
    const double w = area.width();
    const double h = area.height();
    const QPointF c = area.center();
    QPainterPath path;
    path.moveTo(c.x() - w / 2, c.y());
    path.lineTo(c.x() + w / 2, c.y());
    // The heads run back by half the height, which makes them slope at 45 degrees: in an area of
    // 12 by 7, 3.5 back and 3.5 up or down.
    path.moveTo(c.x() - w / 2 + h / 2, c.y() - h / 2);
    path.lineTo(c.x() - w / 2, c.y());
    path.lineTo(c.x() - w / 2 + h / 2, c.y() + h / 2);
    path.moveTo(c.x() + w / 2 - h / 2, c.y() - h / 2);
    path.lineTo(c.x() + w / 2, c.y());
    path.lineTo(c.x() + w / 2 - h / 2, c.y() + h / 2);
    QPen pen(color, 1.8);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.strokePath(path, pen);
}

} // namespace

ZoomableEditPreview::ZoomableEditPreview(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    m_tracking = new MouseTrackingView(this);
    m_tracking->installEventFilter(this);
    m_handle = new CompareHandleInteractionView(this);
    m_handle->hide();
    connectTrackingView();
    connectHandleView();
    retranslateWith(this, [this] {
        setAccessibleName(ImageEditText::value(u"Bildvorschau"_s, u"Image preview"_s,
            {.fr = u"Aperçu de l’image"_s,
                .es = u"Vista previa de la imagen"_s,
                .it = u"Anteprima dell’immagine"_s,
                .pt = u"Pré-visualização da imagem"_s,
                .nl = u"Afbeeldingsvoorbeeld"_s,
                .pl = u"Podgląd obrazu"_s,
                .ja = u"画像プレビュー"_s,
                .zh = u"图像预览"_s,
                .sv = u"Bildförhandsvisning"_s,
                .tr = u"Görüntü önizlemesi"_s}));
        update();
    });
}

void ZoomableEditPreview::connectTrackingView()
{
    m_tracking->onMove = [this](QPointF location) { setPointerLocation(location); };
    m_tracking->onHover = [this](bool inside) {
        setFlag(m_isHovering, inside);
        updateCursor();
    };
    m_tracking->onScroll = [this](QSizeF delta) { handleTrackpadPan(delta, scaledSize()); };
    m_tracking->onDragStart = [this] {
        // At fit there is nothing to pan, so the drag is not marked as begun and the cursor stays
        // an arrow.
        if (!(m_zoom > zoomedInThreshold))
            return;
        // onDragChanged adds the whole translation to this start rather than summing steps, so a
        // drag that ran past an edge is back in place when the pointer returns.
        setPanStartOffset(m_panOffset);
        setFlag(m_isDragging, true);
        updateCursor();
    };
    m_tracking->onDragChanged = [this](QSizeF translation) {
        if (m_zoom > zoomedInThreshold && !m_isDraggingCompareHandle) {
            // The translation's y grows upward, the pan's downward.
            setPan(clampedInto(QSizeF(m_panStartOffset.width() + translation.width(),
                                   m_panStartOffset.height() - translation.height()),
                panBound(scaledSize())));
        }
        updateCursor();
    };
    m_tracking->onDragEnd = [this] {
        setFlag(m_isDragging, false);
        updateCursor();
    };
    m_tracking->onDoubleClick = [this] { toggleFitAndPixelPerfect(viewportSize()); };
}

void ZoomableEditPreview::connectHandleView()
{
    m_handle->onHover = [this](bool inside) {
        setFlag(m_isHoveringCompareHandle, inside);
        updateCursor();
    };
    m_handle->onDragStart = [this] {
        m_compareDragStartSplit = m_compareSplit;
        setFlag(m_isDraggingCompareHandle, true);
        updateCursor();
    };
    m_handle->onDragChanged = [this](double dx) {
        // The current split stands in if a change arrives without a start.
        const double start = m_compareDragStartSplit.value_or(m_compareSplit);
        // dx counts from the start of the drag and becomes a fraction of the width: from 0.5 in a
        // view 400 wide, a dx of 100 gives 0.75. The floor of 1 prevents a division by zero while
        // the view has no width.
        m_compareSplit = std::clamp(start + dx / std::max(double(width()), 1.0), 0.0, 1.0);
        layoutHandle();
        update();
        updateCursor();
    };
    m_handle->onDragEnd = [this] {
        setFlag(m_isDraggingCompareHandle, false);
        m_compareDragStartSplit.reset();
        updateCursor();
    };
}

// Zoom and pan stay as they are. If the new image has other proportions, the pan is limited to the
// new bound when drawn.
void ZoomableEditPreview::setPreview(const QImage& image)
{
    m_preview = image;
    update();
}

void ZoomableEditPreview::setBeforePreview(const QImage& image)
{
    m_beforePreview = image;
    // The handle needs a before image, so its visibility has to be settled again whenever that
    // image comes or goes.
    layoutHandle();
    update();
}

void ZoomableEditPreview::setCompareEnabled(bool enabled)
{
    if (m_compareEnabled == enabled)
        return;
    m_compareEnabled = enabled;
    layoutHandle();
    updateCursor();
    update();
}

void ZoomableEditPreview::setCompareLoading(bool loading)
{
    if (m_compareLoading == loading)
        return;
    m_compareLoading = loading;
    updateLoadingAnimation();
    update();
}

void ZoomableEditPreview::setViewportSize(const std::optional<QSizeF>& size)
{
    m_viewportSize = size;
    update();
}

// Fit and pan bounds are measured against this size, while the photo is centred in the widget
// itself.
QSizeF ZoomableEditPreview::viewportSize() const
{
    return m_viewportSize.value_or(QSizeF(size()));
}

// Takes effect with the next pinch or wheel notch, whose zoom limits depend on it; nothing drawn
// does, so there is no repaint.
void ZoomableEditPreview::setFitZoomScale(double scale)
{
    m_fitZoomScale = scale;
}

void ZoomableEditPreview::setDisplayScale(double scale)
{
    m_displayScale = scale;
    update();
}

void ZoomableEditPreview::setZoom(double zoom)
{
    setZoomValue(zoom);
}

// Stores the zoom as given; the zoom limits are applied in magnifyChanged. An equal value returns
// before the signal, so a receiver can hand the value straight back without starting a loop.
void ZoomableEditPreview::setZoomValue(double zoom)
{
    if (m_zoom == zoom)
        return;
    m_zoom = zoom;
    Q_EMIT zoomChanged(zoom);
    // Whatever changed the zoom, the pan must still keep the photo's edges out of view.
    clampPanIntoBound();
    updateCursor();
    update();
}

// Stored and announced unclamped; shownOffset limits it for drawing.
void ZoomableEditPreview::setPanOffset(const QSizeF& offset)
{
    setPan(offset);
}

void ZoomableEditPreview::setPan(const QSizeF& offset)
{
    if (m_panOffset == offset)
        return;
    m_panOffset = offset;
    Q_EMIT panOffsetChanged(offset);
    update();
}

void ZoomableEditPreview::setPanStartOffset(const QSizeF& offset)
{
    if (m_panStartOffset == offset)
        return;
    m_panStartOffset = offset;
    Q_EMIT panStartOffsetChanged(offset);
}

void ZoomableEditPreview::setPointerLocation(const QPointF& location)
{
    if (m_pointerLocation == location)
        return;
    m_pointerLocation = location;
    Q_EMIT interactionStateChanged();
}

// Takes the member by reference, so that the hover and drag flags share one test for a change and
// one signal.
void ZoomableEditPreview::setFlag(bool& flag, bool value)
{
    if (flag == value)
        return;
    flag = value;
    Q_EMIT interactionStateChanged();
}

// m_zoom must already hold the new value, because scaledSize reads it.
void ZoomableEditPreview::clampPanIntoBound()
{
    setPan(clampedInto(m_panOffset, panBound(scaledSize())));
}

QSizeF ZoomableEditPreview::imagePoints() const
{
    return ImageEditZoom::imagePoints(QSizeF(m_preview.size()), m_displayScale);
}

// The photo's size at zoom 1, the largest that fits the viewport with its proportions kept. A
// photo of 2000 by 1000 points in a viewport of 500 by 400 gets the factor min(0.25, 0.4) and
// becomes 500 by 250. If either size is empty the viewport is returned, which avoids a division by
// zero.
QSizeF ZoomableEditPreview::fittedImageSize(const QSizeF& viewport) const
{
    const QSizeF points = imagePoints();
    if (!(points.width() > 0 && points.height() > 0 && viewport.width() > 0 && viewport.height() > 0))
        return viewport;
    const double s = std::min(viewport.width() / points.width(), viewport.height() / points.height());
    return points * s;
}

QSizeF ZoomableEditPreview::scaledSize() const
{
    return fittedImageSize(viewportSize()) * m_zoom;
}

// How far the photo can shift to either side before its edge comes into view, which is half of
// what sticks out. A width of 1000 in a viewport of 500 gives 250; an axis that fits gives 0 and
// stays centred.
QSizeF ZoomableEditPreview::panBound(const QSizeF& scaled) const
{
    const QSizeF viewport = viewportSize();
    return QSizeF(std::max((scaled.width() - viewport.width()) / 2, 0.0),
        std::max((scaled.height() - viewport.height()) / 2, 0.0));
}

// Clamping on reading keeps the photo in place after an offset set from outside or a resize that
// shrank the bound. m_panOffset itself is left alone and no signal is sent.
QSizeF ZoomableEditPreview::shownOffset() const
{
    return clampedInto(m_panOffset, panBound(scaledSize()));
}

QRectF ZoomableEditPreview::imageRect() const
{
    const QSizeF scaled = scaledSize();
    const QSizeF offset = shownOffset();
    // The pan is added after scaling, so a pan of 10 moves the photo by 10 at any zoom.
    const QPointF centre(width() / 2.0 + offset.width(), height() / 2.0 + offset.height());
    return QRectF(
        centre.x() - scaled.width() / 2, centre.y() - scaled.height() / 2, scaled.width(), scaled.height());
}

QPointF ZoomableEditPreview::anchorPoint() const
{
    // The pointer is reported in this view's own frame, where the photo is centred.
    const QSizeF frame(size());
    // Exactly (0, 0) counts as no known pointer position and anchors the zoom at the centre.
    if (m_pointerLocation == QPointF(0, 0))
        return QPointF(frame.width() / 2, frame.height() / 2);
    return QPointF(std::min(std::max(m_pointerLocation.x(), 0.0), frame.width()),
        std::min(std::max(m_pointerLocation.y(), 0.0), frame.height()));
}

// The magnification is the total since the gesture began, not a step. The first call remembers
// zoom and pan, and later calls compute from those, so rounding does not build up. magnifyEnded
// must close the gesture, or the next one would start from the old values.
void ZoomableEditPreview::magnifyChanged(double magnification)
{
    if (!m_magnifyStartZoom) {
        m_magnifyStartZoom = m_zoom;
        m_magnifyStartPanOffset = m_panOffset;
    }
    const double startZoom = *m_magnifyStartZoom;

    const double f = m_fitZoomScale;
    // The zoom is relative to fit, so its limits depend on f. With f = 0.25 the range is 1 to 16,
    // with f = 2 it is 0.5 to 2: zoom times f ends at 4 in both cases, and a photo enlarged by
    // fitting can shrink back to 1 / f. A near-zero f keeps the wide default range instead of
    // being divided by.
    double lower = 1;
    double upper = 40000;
    if (!(f < 0.0001)) {
        lower = f > 1 ? 1 / f : 1;
        upper = std::max(4 / f, lower);
    }

    // The anchor's offset from the centre, in the pan's terms: the reported y grows upward from the
    // bottom while the pan grows downward, so its fraction is measured from the top.
    const QSizeF frame(size());
    const QPointF anchor = anchorPoint();
    const double fx
        = frame.width() > 0 ? std::clamp(anchor.x() / std::max(frame.width(), 1.0), 0.0, 1.0) : 0.5;
    const double fy = frame.height() > 0
        ? std::clamp((frame.height() - anchor.y()) / std::max(frame.height(), 1.0), 0.0, 1.0)
        : 0.5;
    // In a frame of 400 by 300, a reported location of (300, 225) gives fx = 0.75 and fy = 0.25,
    // so d is (100, -75): right of the centre and above it.
    const QPointF d(frame.width() * (fx - 0.5), frame.height() * (fy - 0.5));

    const double zoom = std::max(std::min(startZoom * magnification, upper), lower);
    // Computed from the limited zoom, so the photo stands still when a pinch goes on past a limit.
    // From zoom 1 to 2 with no pan and d.x = 100, the new pan is (0 - 100) * 2 + 100 = -100.
    const double ratio = zoom / std::max(startZoom, 0.0001);
    // Keeps the photo's point under the anchor where it is; then, as after any zoom change, the pan
    // is kept within the photo's edges.
    const QSizeF anchored((m_magnifyStartPanOffset.width() - d.x()) * ratio + d.x(),
        (m_magnifyStartPanOffset.height() - d.y()) * ratio + d.y());
    // Set here and not through setZoomValue, which would first clamp the old pan to the new bound
    // and could announce a pan that is replaced at once. The zoom must still change before the
    // pan, since panBound is computed from it.
    if (m_zoom != zoom) {
        m_zoom = zoom;
        Q_EMIT zoomChanged(zoom);
    }
    setPan(clampedInto(anchored, panBound(scaledSize())));
    updateCursor();
    update();
}

void ZoomableEditPreview::magnifyEnded()
{
    // An empty start zoom is what tells magnifyChanged to begin a new gesture.
    m_magnifyStartZoom.reset();
    m_magnifyStartPanOffset = m_panOffset;
    updateCursor();
}

void ZoomableEditPreview::handleTrackpadPan(const QSizeF& delta, const QSizeF& scaled)
{
    const QSizeF viewport = viewportSize();
    // The half point of slack keeps rounding at fit from counting as room to pan.
    if (!(scaled.width() > viewport.width() + 0.5 || scaled.height() > viewport.height() + 0.5))
        return;
    if (m_isDraggingCompareHandle)
        return;
    // Unlike a drag's translation, a scroll delta is a step of its own and so applies to the
    // current pan.
    setPan(clampedInto(QSizeF(m_panOffset.width() - delta.width(), m_panOffset.height() - delta.height()),
        panBound(scaled)));
    updateCursor();
}

// Switches between fit (zoom 1) and the zoom at which imagePoints() is shown unscaled. For 2000 by
// 1000 points in a viewport of 500 by 400, fit is 0.25: at zoom 1 the product is 0.25, so the zoom
// becomes 4; at zoom 4 it is 1, so the zoom goes back to 1. The tolerance of 0.03 lets a pinch
// that ended close to 1 count as unscaled.
void ZoomableEditPreview::toggleFitAndPixelPerfect(const QSizeF& viewport)
{
    const QSizeF points = imagePoints();
    const double fitX = points.width() >= 1 ? viewport.width() / points.width() : viewport.width();
    const double fitY = points.height() >= 1 ? viewport.height() / points.height() : viewport.height();
    const double fit = std::min(fitX, fitY);
    setZoomValue(std::abs(m_zoom * fit - 1) < 0.03 ? 1 : 1 / std::max(fit, 0.0001));
    // The photo is recentred in both directions, whatever pan the zoom change left behind.
    setPan(QSizeF(0, 0));
    setPanStartOffset(QSizeF(0, 0));
    updateCursor();
}

// The split's handle comes before the photo, because the pointer can be over both. A closed hand
// means a drag is running.
Qt::CursorShape ZoomableEditPreview::cursorShape() const
{
    if (m_compareEnabled && (m_isHoveringCompareHandle || m_isDraggingCompareHandle))
        return m_isDraggingCompareHandle ? Qt::ClosedHandCursor : Qt::OpenHandCursor;
    if (m_isHovering && m_zoom > zoomedInThreshold)
        return m_isDragging ? Qt::ClosedHandCursor : Qt::OpenHandCursor;
    return Qt::ArrowCursor;
}

void ZoomableEditPreview::updateCursor()
{
    // Both children get the shape, since a child's own cursor is the one shown over it and
    // together they cover the view.
    const Qt::CursorShape shape = cursorShape();
    m_tracking->setCursor(shape);
    m_handle->setCursor(shape);
}

// Until the before image is there, split, handle and captions all stay away, even with comparing
// switched on.
bool ZoomableEditPreview::isComparisonDrawn() const
{
    return m_compareEnabled && !m_beforePreview.isNull();
}

double ZoomableEditPreview::splitX() const
{
    return std::clamp(m_compareSplit * width(), 0.0, double(width()));
}

QRectF ZoomableEditPreview::compareHandleRect() const
{
    if (!isComparisonDrawn())
        return {};
    // Centred on the split, so at 0 or 1 half of the strip, 17, hangs over the view's edge.
    return QRectF(splitX() - handleWidth / 2, 0, handleWidth, height());
}

bool ZoomableEditPreview::isBeforeCaptionShown() const
{
    return isComparisonDrawn() && splitX() >= captionRoom;
}

// In a view 400 wide with the split at 0.1 the line is at 40, less than the 52 a caption needs, so
// just the after caption shows.
bool ZoomableEditPreview::isAfterCaptionShown() const
{
    return isComparisonDrawn() && std::max(width() - splitX(), 0.0) >= captionRoom;
}

void ZoomableEditPreview::layoutHandle()
{
    const QRectF area = compareHandleRect();
    if (area.isEmpty()) {
        if (m_handle->isVisible()) {
            m_handle->hide();
            // Cleared together with the handle, so that a comparison shown later does not start
            // out as hovered.
            setFlag(m_isHoveringCompareHandle, false);
        }
        return;
    }
    m_handle->setGeometry(area.toAlignedRect());
    m_handle->show();
    // The tracking view covers the same area and would take the handle's mouse events if it lay on
    // top.
    m_handle->raise();
}

void ZoomableEditPreview::resizeEvent(QResizeEvent*)
{
    m_tracking->setGeometry(rect());
    layoutHandle();
}

// Sets the arrow directly and leaves the hover and drag flags alone; the next updateCursor works
// the shape out from them again.
void ZoomableEditPreview::hideEvent(QHideEvent*)
{
    m_tracking->setCursor(Qt::ArrowCursor);
    m_handle->setCursor(Qt::ArrowCursor);
}

bool ZoomableEditPreview::event(QEvent* event)
{
    if (event->type() == QEvent::NativeGesture
        && handleNativeGesture(static_cast<QNativeGestureEvent*>(event), this))
        return true;
    return QWidget::event(event);
}

bool ZoomableEditPreview::eventFilter(QObject* watched, QEvent* event)
{
    // The tracking view covers the whole area, so the pinch and the wheel reach it first; Control
    // with the wheel zooms instead of panning.
    if (watched == m_tracking && event->type() == QEvent::NativeGesture)
        return handleNativeGesture(static_cast<QNativeGestureEvent*>(event), m_tracking);
    if (watched == m_tracking && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            zoomWithWheel(wheel, m_tracking);
            wheel->accept();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ZoomableEditPreview::zoomWithWheel(QWheelEvent* event, QWidget* receiver)
{
    // Qt reports 120 units for a notch. Finer wheels send less, and 60 units count as half a
    // notch, a factor of about 1.09.
    const double notches = event->angleDelta().y() / 120.0;
    if (notches == 0)
        return;
    const QPointF position = receiver->mapTo(this, event->position());
    // Has to come before magnifyChanged, which takes its anchor from the stored pointer location.
    setPointerLocation(m_tracking->reportedLocation(position));
    // One notch is a whole pinch: from the zoom of now, around the pointer.
    magnifyEnded();
    // A notch up multiplies the zoom by 2^(1/4), about 1.19; a notch down by about 0.84.
    magnifyChanged(std::pow(2.0, notches / wheelNotchesPerDoubling));
    magnifyEnded();
}

bool ZoomableEditPreview::handleNativeGesture(QNativeGestureEvent* event, QWidget* receiver)
{
    // Taken here, or the application would hand it on to this view's parents as well.
    if (event->gestureType() == Qt::BeginNativeGesture || event->gestureType() == Qt::ZoomNativeGesture
        || event->gestureType() == Qt::EndNativeGesture)
        event->accept();
    switch (event->gestureType()) {
    case Qt::BeginNativeGesture:
        m_nativeMagnification = 1;
        return true;
    case Qt::ZoomNativeGesture: {
        const QPointF position = receiver->mapTo(this, event->position());
        setPointerLocation(m_tracking->reportedLocation(position));
        // Each event carries a relative step, while magnifyChanged wants the total, so the steps
        // are multiplied up: two of 0.1 give 1.21.
        m_nativeMagnification *= 1 + event->value();
        // The threshold applies until the pinch has begun; after that the magnification can pass
        // back through 1 without sticking there.
        if (!m_magnifyStartZoom && std::abs(m_nativeMagnification - 1) < pinchStartThreshold)
            return true;
        magnifyChanged(m_nativeMagnification);
        return true;
    }
    case Qt::EndNativeGesture:
        // A pinch that stayed below the threshold never began, so there is nothing to close.
        if (m_magnifyStartZoom)
            magnifyEnded();
        m_nativeMagnification = 1;
        return true;
    default:
        // Other gestures are left to the usual handling of whichever view received them.
        return false;
    }
}

// Keeps one animation running while loading and none otherwise. With animations switched off the
// overlay is still drawn, its arc standing still.
void ZoomableEditPreview::updateLoadingAnimation()
{
    if (!m_compareLoading || !Animations::enabled()) {
        if (m_spinner) {
            m_spinner->stop();
            m_spinner->deleteLater();
            // The object goes later, from the event loop, so the pointer is cleared now and the
            // next loading builds a new one.
            m_spinner = nullptr;
        }
        return;
    }
    if (m_spinner)
        return;
    m_spinner = new QVariantAnimation(this);
    m_spinner->setStartValue(0.0);
    m_spinner->setEndValue(360.0);
    m_spinner->setDuration(1000);
    // A loop count of -1 repeats until stop() is called.
    m_spinner->setLoopCount(-1);
    connect(m_spinner, &QVariantAnimation::valueChanged, this, [this](const QVariant& angle) {
        m_spinnerAngle = angle.toDouble();
        update();
    });
    m_spinner->start();
}

// Both images go into the frame derived from the preview, so a before image of another resolution
// still lines up with it. One of other proportions is centred inside that frame.
void ZoomableEditPreview::drawLayer(QPainter& painter, const QImage& image) const
{
    if (image.isNull())
        return;
    const QRectF frame = imageRect();
    // Aspect fit inside the scaled frame.
    const QSizeF fitted = QSizeF(image.size()).scaled(frame.size(), Qt::KeepAspectRatio);
    const QRectF target(frame.center().x() - fitted.width() / 2, frame.center().y() - fitted.height() / 2,
        fitted.width(), fitted.height());
    painter.drawImage(target, image);
}

void ZoomableEditPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setClipRect(rect());
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setRenderHint(QPainter::Antialiasing, true);

    drawLayer(painter, m_preview);
    if (isComparisonDrawn()) {
        painter.save();
        // The clip is built from the view's rectangle, not the photo's, so the split keeps its
        // place while the photo is panned or zoomed. restore() lifts the clip before the overlay,
        // handle and captions are drawn.
        painter.setClipPath(
            LeadingCompareRevealShape {m_compareSplit}.path(QRectF(rect())), Qt::IntersectClip);
        drawLayer(painter, m_beforePreview);
        painter.restore();
    }
    // Drawn before the handle and the captions, which therefore stay on top of it.
    if (m_compareLoading)
        drawLoadingOverlay(painter);
    if (isComparisonDrawn()) {
        drawCompareHandle(painter);
        drawCaptions(painter);
    }
}

void ZoomableEditPreview::drawLoadingOverlay(QPainter& painter) const
{
    const QString text = ImageEditText::value(u"Vorher lädt …"_s, u"Loading before…"_s,
        {.fr = u"Chargement de l’avant…"_s,
            .es = u"Cargando el antes…"_s,
            .it = u"Caricamento prima…"_s,
            .pt = u"A carregar o antes…"_s,
            .nl = u"Voor wordt geladen…"_s,
            .pl = u"Wczytywanie „przed”…"_s,
            .ja = u"ビフォーを読み込み中…"_s,
            .zh = u"正在载入原图…"_s,
            .sv = u"Läser in före…"_s,
            .tr = u"Önceki yükleniyor…"_s});
    const QFont font = panelFont(11, QFont::DemiBold);
    const QFontMetricsF metrics(font);
    const double spinnerSide = 20 * 0.82;
    const double spacing = 8;
    const double contentWidth = std::max(spinnerSide, metrics.horizontalAdvance(text));
    const double contentHeight = spinnerSide + spacing + metrics.height();
    // Leaves 16 at each side and 12 above and below; the spinner's top uses the same 12.
    const QSizeF badge(contentWidth + 32, contentHeight + 24);
    const QRectF area(QPointF(width() / 2.0 - badge.width() / 2, height() / 2.0 - badge.height() / 2), badge);

    painter.save();
    QPainterPath shape;
    shape.addRoundedRect(area, 14, 14);
    painter.fillPath(shape.translated(0, 3), black(0.12));
    painter.fillPath(shape, black(0.58));
    painter.setPen(QPen(white(0.12), 0.8));
    painter.drawPath(shape);

    const QRectF spinner(area.center().x() - spinnerSide / 2, area.top() + 12, spinnerSide, spinnerSide);
    painter.setPen(QPen(white(0.25), 2));
    // The stroke is 2 wide and centred on the outline, so an inset of 1 keeps it within the
    // spinner's square.
    painter.drawEllipse(spinner.adjusted(1, 1, -1, -1));
    QPen arc(white(0.92), 2);
    arc.setCapStyle(Qt::RoundCap);
    painter.setPen(arc);
    // Qt counts arc angles in sixteenths of a degree, counterclockwise. The minus makes the arc
    // turn clockwise, and it spans 100 degrees.
    painter.drawArc(spinner.adjusted(1, 1, -1, -1), int(-m_spinnerAngle * 16), 100 * 16);

    painter.setFont(font);
    painter.setPen(white(0.9));
    painter.drawText(QRectF(area.left(), spinner.bottom() + spacing, area.width(), metrics.height()),
        Qt::AlignHCenter | Qt::AlignVCenter, text);
    painter.restore();
}

void ZoomableEditPreview::drawCompareHandle(QPainter& painter) const
{
    const double x = splitX();
    painter.save();
    // Half a point wider than the white line on each side, which leaves a thin dark rim that keeps
    // the line visible on bright photos.
    painter.fillRect(QRectF(x - 1.5, 0, 3, height()), black(0.12));
    painter.fillRect(QRectF(x - 1, 0, 2, height()), white(0.92));
    const QRectF knob(x - 13, height() / 2.0 - 13, 26, 26);
    painter.setPen(Qt::NoPen);
    painter.setBrush(black(0.16));
    // The knob's shadow is larger by 1 all round and sits 1 lower.
    painter.drawEllipse(knob.translated(0, 1).adjusted(-1, -1, 1, 1));
    painter.setBrush(white(0.96));
    painter.drawEllipse(knob);
    paintLeftRightArrow(painter, QRectF(knob.center().x() - 6, knob.center().y() - 3.5, 12, 7), black(0.72));
    painter.restore();
}

void ZoomableEditPreview::drawCaptions(QPainter& painter) const
{
    const QFont font = panelFont(10, QFont::Bold);
    const QFontMetricsF metrics(font);
    const auto caption = [&](const QString& text, bool leading) {
        // Leaves 7 at each side of the text and 3 above and below.
        const QSizeF capsule(metrics.horizontalAdvance(text) + 14, metrics.height() + 6);
        // The trailing caption is placed back from the right edge by its own width: in a view 400
        // wide, a capsule of 60 starts at 330.
        const double left = leading ? 10 : width() - 10 - capsule.width();
        const QRectF area(QPointF(left, 10), capsule);
        QPainterPath shape;
        // A radius of half the height makes the ends fully round.
        shape.addRoundedRect(area, capsule.height() / 2, capsule.height() / 2);
        painter.fillPath(shape, black(0.46));
        painter.setPen(white(0.92));
        painter.drawText(area, Qt::AlignCenter, text);
    };
    painter.save();
    painter.setFont(font);
    if (isBeforeCaptionShown())
        caption(L10n::t(L10nKey::imageEditBefore), true);
    if (isAfterCaptionShown())
        caption(L10n::t(L10nKey::imageEditAfter), false);
    painter.restore();
}
