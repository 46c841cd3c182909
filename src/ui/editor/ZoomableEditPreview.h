#pragma once
// The editor's image area: the photo with the current adjustments at a zoom relative to fit, panned
// by dragging or scrolling, zoomed by pinching or Control with the wheel around the pointer, fit <->
// 100 % on a double-click. While the comparison is on, the before picture covers the part left of a
// draggable split, with a handle and two captions. The zoom, the pan and the pointer state are the
// screen's: it sets them here and follows the changes this view reports; the view keeps only a
// running pinch and the split. Sizes are points; the pan is the offset of the photo's centre from the
// view's centre, x to the right and y downward; pointer locations are reported with y upward (see
// MouseTrackingView).

#include "LeadingCompareRevealShape.h"

#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <QWidget>

#include <optional>

class CompareHandleInteractionView;
class MouseTrackingView;
class QNativeGestureEvent;
class QVariantAnimation;
class QWheelEvent;

class ZoomableEditPreview : public QWidget
{
    Q_OBJECT
public:
    explicit ZoomableEditPreview(QWidget* parent = nullptr);

    // What the screen gives on every build.
    void setPreview(const QImage& image);
    QImage preview() const { return m_preview; }
    void setBeforePreview(const QImage& image);
    void setCompareEnabled(bool enabled);
    bool compareEnabled() const { return m_compareEnabled; }
    void setCompareLoading(bool loading);
    bool compareLoading() const { return m_compareLoading; }
    // The area the photo is fitted into; the view's own size until one is given.
    void setViewportSize(const std::optional<QSizeF>& size);
    QSizeF viewportSize() const;
    // The screen's fit scale; it only bounds the pinch.
    void setFitZoomScale(double scale);
    void setDisplayScale(double scale);

    // The screen's state, shown here and changed by the user's gestures.
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    QSizeF panOffset() const { return m_panOffset; }
    void setPanOffset(const QSizeF& offset);
    QSizeF panStartOffset() const { return m_panStartOffset; }
    void setPanStartOffset(const QSizeF& offset);
    bool isHovering() const { return m_isHovering; }
    bool isDragging() const { return m_isDragging; }
    bool isHoveringCompareHandle() const { return m_isHoveringCompareHandle; }
    bool isDraggingCompareHandle() const { return m_isDraggingCompareHandle; }
    // (0, 0) stands for no location yet.
    QPointF pointerLocation() const { return m_pointerLocation; }
    void setPointerLocation(const QPointF& location);

    double compareSplit() const { return m_compareSplit; }
    std::optional<double> magnifyStartZoom() const { return m_magnifyStartZoom; }

    // The photo's size in image points.
    QSizeF imagePoints() const;
    // The photo fitted into `viewport`; the viewport itself for an empty photo or viewport.
    QSizeF fittedImageSize(const QSizeF& viewport) const;
    QSizeF scaledSize() const;
    // How far the photo may move from the centre on each axis before an edge comes into view.
    QSizeF panBound(const QSizeF& scaledSize) const;
    // The pan as drawn: the stored pan within the bound.
    QSizeF shownOffset() const;
    // Where the photo is drawn, in the view's coordinates.
    QRectF imageRect() const;
    // Where the split handle's hit area lies; empty while no comparison is drawn.
    QRectF compareHandleRect() const;
    bool isBeforeCaptionShown() const;
    bool isAfterCaptionShown() const;

    // The pinch's anchor in the reported coordinates: the pointer within the view, else its centre.
    QPointF anchorPoint() const;
    // One step of a pinch, with the magnification since it began; then its end.
    void magnifyChanged(double magnification);
    void magnifyEnded();
    void handleTrackpadPan(const QSizeF& delta, const QSizeF& scaledSize);
    void toggleFitAndPixelPerfect(const QSizeF& viewport);
    // The cursor the pointer shows over the photo or the handle.
    Qt::CursorShape cursorShape() const;

    MouseTrackingView* mouseTrackingView() const { return m_tracking; }
    CompareHandleInteractionView* compareHandleInteractionView() const { return m_handle; }

Q_SIGNALS:
    void zoomChanged(double zoom);
    void panOffsetChanged(const QSizeF& offset);
    void panStartOffsetChanged(const QSizeF& offset);
    // Hover, drag and pointer state.
    void interactionStateChanged();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void connectTrackingView();
    void connectHandleView();
    bool handleNativeGesture(QNativeGestureEvent* event, QWidget* receiver);
    void zoomWithWheel(QWheelEvent* event, QWidget* receiver);
    void setZoomValue(double zoom);
    void setPan(const QSizeF& offset);
    void clampPanIntoBound();
    void setFlag(bool& flag, bool value);
    void updateCursor();
    void layoutHandle();
    void updateLoadingAnimation();
    bool isComparisonDrawn() const;
    double splitX() const;
    void drawLayer(class QPainter& painter, const QImage& image) const;
    void drawLoadingOverlay(QPainter& painter) const;
    void drawCompareHandle(QPainter& painter) const;
    void drawCaptions(QPainter& painter) const;

    QImage m_preview;
    QImage m_beforePreview;
    bool m_compareEnabled = false;
    bool m_compareLoading = false;
    std::optional<QSizeF> m_viewportSize;
    double m_fitZoomScale = 1;
    double m_displayScale = 1;

    double m_zoom = 1;
    QSizeF m_panOffset {0, 0};
    QSizeF m_panStartOffset {0, 0};
    bool m_isHovering = false;
    bool m_isDragging = false;
    bool m_isHoveringCompareHandle = false;
    bool m_isDraggingCompareHandle = false;
    QPointF m_pointerLocation;

    std::optional<double> m_magnifyStartZoom;
    QSizeF m_magnifyStartPanOffset {0, 0};
    double m_compareSplit = 0.5;
    std::optional<double> m_compareDragStartSplit;
    // The platform's pinch reports steps; their product is the magnification since it began.
    double m_nativeMagnification = 1;

    MouseTrackingView* m_tracking = nullptr;
    CompareHandleInteractionView* m_handle = nullptr;
    QVariantAnimation* m_spinner = nullptr;
    double m_spinnerAngle = 0;
};
