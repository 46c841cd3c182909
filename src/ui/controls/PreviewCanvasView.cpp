/*
 * Shows the bordered preview in one child widget and, in a second one stacked above it, the photo
 * being cropped. A new image, content rectangle or canvas size recomputes the photo area, which
 * decides whether the overlay shows and where it draws. Gestures on the overlay go out through the
 * canvas's signals and are not stored here: the photo moves only when the caller hands the
 * transform back through setLiveContentTransform. Clearing that transform also drops a gesture in
 * progress.
 */
#include "PreviewCanvasView.h"

#include "HiddenAccessible.h"
#include "L10n.h"
#include "PixelAccurateImageView.h"
#include "PreviewCanvasGeometry.h"
#include "Retranslate.h"

#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>

#include <cmath>

using namespace PreviewCanvasGeometry;

// The editable photo over the photo area. It spans the whole canvas, so hovering, drags, pinches
// and double-clicks count anywhere on it; it draws only inside the photo area's outline.
class PreviewContentOverlay : public QWidget
{
public:
    explicit PreviewContentOverlay(PreviewCanvasView* canvas)
        : QWidget(canvas)
        , m_canvas(canvas)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        setMouseTracking(true);
    }

    void setPhoto(const QImage& photo)
    {
        m_photo = photo;
        // The new photo may be drawn at the old size, which paintEvent would take for an unchanged
        // pixmap, so the scaled copy is dropped here.
        m_scaled = {};
        update();
    }
    bool hasPhoto() const { return !m_photo.isNull(); }

    void setArea(const QRectF& area)
    {
        if (area == m_area)
            return;
        m_area = area;
        update();
    }

    void setLiveTransform(const std::optional<ImageContentTransform>& transform)
    {
        // The zoom is read before the new transform replaces it. A drag feeds back a new offset at
        // every step, and the cursor needs setting again only when the zoom differs or the editing
        // has ended.
        const double zoom = shownTransform().zoom;
        m_live = transform;
        // Without a live transform a running drag or pinch has nothing to act on. It is abandoned
        // without an ended signal, and the release that follows is ignored because m_dragStart is
        // empty.
        if (!isInteractive()) {
            m_dragStart.reset();
            m_pinchStart.reset();
            m_dragging = false;
        }
        if (shownTransform().zoom != zoom || !isInteractive())
            updateCursor(shownTransform());
        update();
    }

    void setMask(const PreviewContentMaskShape& mask)
    {
        if (mask == m_mask)
            return;
        m_mask = mask;
        update();
    }

    // The canvas went away: the hand cursor must not stay behind.
    void resetCursor()
    {
        if (m_hovering || m_dragging)
            setCursor(Qt::ArrowCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_photo.isNull() || m_area.isEmpty())
            return;
        const QRectF photo = zoomedPhotoRect(m_area, shownTransform());
        const double scale = devicePixelRatioF();
        // A photo 300.4 units wide at scale 2 becomes 601 device pixels. Each side is kept at 1 or
        // more, since scaling to an empty size would give a null image.
        const QSize devicePixels(std::max(1, int(std::lround(photo.width() * scale))),
            std::max(1, int(std::lround(photo.height() * scale))));
        // Rescaled only when the drawn size changes: a drag moves the same pixmap.
        if (m_scaled.size() != devicePixels)
            m_scaled = QPixmap::fromImage(
                m_photo.scaled(devicePixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        // The pixmap's size counts device pixels, so the ratio is set for it to be drawn at its
        // size in widget units.
        m_scaled.setDevicePixelRatio(scale);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath outline = m_mask.path(m_area);
        outline.setFillRule(Qt::WindingFill);
        painter.setClipPath(outline);
        painter.drawPixmap(photo.topLeft(), m_scaled);
    }

    void enterEvent(QEnterEvent*) override
    {
        m_hovering = true;
        updateCursor(shownTransform());
    }

    void leaveEvent(QEvent*) override
    {
        m_hovering = false;
        updateCursor(shownTransform());
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        if (!isInteractive() || event->button() != Qt::LeftButton)
            return event->ignore();
        m_pressPosition = event->position();
        // The press already counts as the first step, with a translation of zero: it stores the
        // starting transform and closes the hand before the mouse moves.
        dragChanged(event->position());
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (m_dragStart)
            dragChanged(event->position());
        else
            event->ignore();
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (!m_dragStart || event->button() != Qt::LeftButton)
            return event->ignore();
        const ImageContentTransform result
            = dragged(*m_dragStart, event->position() - m_pressPosition, m_area.size());
        // The drag is over before the signal goes out, so a slot that sets or clears the live
        // transform finds no drag running. The cursor takes the zoom from the result, as m_live
        // may still hold an earlier step.
        m_dragStart.reset();
        m_dragging = false;
        updateCursor(result);
        Q_EMIT m_canvas->contentTransformEnded(result);
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        if (!isInteractive() || event->button() != Qt::LeftButton)
            return event->ignore();
        // The base class would treat a double-click as another press. Here no drag starts, so the
        // release after it is ignored and no second result follows.
        Q_EMIT m_canvas->contentTransformEnded(centred(*m_live));
    }

    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::NativeGesture && isInteractive()) {
            pinchEvent(static_cast<QNativeGestureEvent*>(event));
            return true;
        }
        return QWidget::event(event);
    }

private:
    bool isInteractive() const { return m_live.has_value(); }
    ImageContentTransform shownTransform() const
    {
        return m_live.value_or(ImageContentTransform::identity());
    }

    void updateCursor(const ImageContentTransform& transform)
    {
        setCursor(cursorFor(isInteractive(), m_hovering, m_dragging, transform.zoom));
    }

    // Every step is computed from the transform the drag began with plus the whole translation, so
    // steps never accumulate rounding.
    void dragChanged(QPointF position)
    {
        // An empty m_dragStart marks the first step. Later steps keep the stored start although
        // m_live has moved on, or the translation since the press would be added again each time.
        if (!m_dragStart)
            m_dragStart = shownTransform();
        m_dragging = true;
        updateCursor(*m_dragStart);
        Q_EMIT m_canvas->contentTransformChanged(
            dragged(*m_dragStart, position - m_pressPosition, m_area.size()));
    }

    void pinchEvent(QNativeGestureEvent* event)
    {
        switch (event->gestureType()) {
        case Qt::BeginNativeGesture:
            m_pinchScale = 1;
            break;
        case Qt::ZoomNativeGesture:
            // Each event brings only the change since the last one, so the factors are multiplied.
            // Three steps of 0.004 give 1.004, 1.008 and 1.012: the third begins the pinch, and
            // the whole 1.012 is applied.
            m_pinchScale *= 1 + event->value();
            // A pinch begins once it has scaled by a hundredth; smaller twitches of the fingers are not one.
            if (!m_pinchStart && std::abs(m_pinchScale - 1) < 0.01)
                break;
            if (!m_pinchStart)
                m_pinchStart = shownTransform();
            Q_EMIT m_canvas->contentTransformChanged(pinched(*m_pinchStart, m_pinchScale));
            break;
        case Qt::EndNativeGesture:
            // A gesture that never passed the threshold has reported no change, so it reports no
            // end either.
            if (m_pinchStart) {
                const ImageContentTransform result = pinched(*m_pinchStart, m_pinchScale);
                m_pinchStart.reset();
                updateCursor(result);
                Q_EMIT m_canvas->contentTransformEnded(result);
            }
            m_pinchScale = 1;
            break;
        default:
            break;
        }
    }

    PreviewCanvasView* m_canvas;
    QImage m_photo;
    QPixmap m_scaled;
    QRectF m_area;
    PreviewContentMaskShape m_mask;
    std::optional<ImageContentTransform> m_live;
    // Set exactly while a drag runs; the move and release handlers go by it.
    std::optional<ImageContentTransform> m_dragStart;
    std::optional<ImageContentTransform> m_pinchStart;
    QPointF m_pressPosition;
    double m_pinchScale = 1;
    bool m_hovering = false;
    bool m_dragging = false;
};

// The image view is created before the overlay, because a later child lies on top of its earlier
// siblings. Both belong to the canvas as their parent.
PreviewCanvasView::PreviewCanvasView(QWidget* parent)
    : QWidget(parent)
    , m_imageView(new PixelAccurateImageView(this))
    , m_overlay(new PreviewContentOverlay(this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_overlay->hide();
    // The canvas is the one picture a screen reader names; its layers say nothing more.
    HiddenAccessible::hideWidget(m_imageView);
    HiddenAccessible::hideWidget(m_overlay);
    retranslateWith(this, [this] { setAccessibleName(L10n::t(L10nKey::livePreview)); });
}

PreviewCanvasView::~PreviewCanvasView() = default;

void PreviewCanvasView::setBorderedImage(const QImage& image)
{
    m_borderedImage = image;
    m_imageView->setImage(image);
    refreshOverlay();
}

void PreviewCanvasView::setEditableImage(const QImage& image)
{
    m_overlay->setPhoto(image);
    refreshOverlay();
}

void PreviewCanvasView::setContentRectInImage(const QRectF& rect)
{
    m_contentRectInImage = rect;
    refreshOverlay();
}

void PreviewCanvasView::setCanvasHeight(double height)
{
    // Rounded to whole units; a negative height becomes 0.
    setFixedHeight(int(std::lround(std::max(height, 0.0))));
}

void PreviewCanvasView::setLiveContentTransform(const std::optional<ImageContentTransform>& transform)
{
    m_overlay->setLiveTransform(transform);
}

void PreviewCanvasView::setContentMask(const PreviewContentMaskShape& mask)
{
    m_overlay->setMask(mask);
}

QRectF PreviewCanvasView::fittedRect() const
{
    // Uses the image's size divided by its device pixel ratio: 800 by 600 pixels at ratio 2 count
    // as 400 by 300. The content rectangle must be in these same units.
    return PreviewCanvasGeometry::fittedRect(m_borderedImage.deviceIndependentSize(), QSizeF(size()));
}

std::optional<QRectF> PreviewCanvasView::mappedContentRect() const
{
    return PreviewCanvasGeometry::mappedContentRect(
        fittedRect(), m_borderedImage.deviceIndependentSize(), m_contentRectInImage);
}

bool PreviewCanvasView::showsEditableContent() const
{
    // Asks whether the overlay itself was hidden, not whether it is on screen, so the answer holds
    // while the canvas or its window is not shown.
    return !m_overlay->isHidden();
}

void PreviewCanvasView::resizeEvent(QResizeEvent*)
{
    // No layout manages the layers. Both cover the canvas from its origin, so the photo area needs
    // no conversion between canvas and overlay coordinates.
    m_imageView->setGeometry(rect());
    m_overlay->setGeometry(rect());
    refreshOverlay();
}

void PreviewCanvasView::hideEvent(QHideEvent*)
{
    m_overlay->resetCursor();
}

void PreviewCanvasView::refreshOverlay()
{
    const auto area = mappedContentRect();
    const bool shown = m_overlay->hasPhoto() && area && area->width() > 1 && area->height() > 1;
    // A hidden overlay keeps its last area; it gets the current one before it is shown again.
    if (shown)
        m_overlay->setArea(*area);
    m_overlay->setVisible(shown);
}
