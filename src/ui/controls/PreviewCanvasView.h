#pragma once
// The rendered, bordered preview at the largest size that fits, and over its photo area an editable
// copy of the photo that the user moves and zooms while a crop is edited. The canvas never changes
// what it is given: it reports each new transform, and the caller feeds it back as the live one.

#include "ImageContentTransform.h"
#include "PreviewContentMaskShape.h"

#include <QImage>
#include <QWidget>

#include <optional>

class PixelAccurateImageView;
class PreviewContentOverlay;

class PreviewCanvasView : public QWidget
{
    Q_OBJECT
public:
    explicit PreviewCanvasView(QWidget* parent = nullptr);
    ~PreviewCanvasView() override;

    void setBorderedImage(const QImage& image);
    // The photo drawn over the photo area; a null image shows no overlay.
    void setEditableImage(const QImage& image);
    // Where the photo lies inside the bordered image, in the image's units, top-left origin.
    void setContentRectInImage(const QRectF& rect);
    void setCanvasHeight(double height);
    // The crop being edited: while there is one the overlay shows it and takes drags, pinches and
    // double-clicks; without one it shows the photo unmoved and takes nothing.
    void setLiveContentTransform(const std::optional<ImageContentTransform>& transform);
    void setContentMask(const PreviewContentMaskShape& mask);

    // Where the bordered image is drawn, and the photo area on it (none: no overlay).
    QRectF fittedRect() const;
    std::optional<QRectF> mappedContentRect() const;
    // Whether the editable photo is drawn: there is one and its area is more than a pixel each way.
    bool showsEditableContent() const;

Q_SIGNALS:
    // On every step of a drag or pinch.
    void contentTransformChanged(const ImageContentTransform& transform);
    // Once when a drag or pinch ends, and on a double-click.
    void contentTransformEnded(const ImageContentTransform& transform);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refreshOverlay();

    QImage m_borderedImage;
    QRectF m_contentRectInImage;
    PixelAccurateImageView* m_imageView;
    PreviewContentOverlay* m_overlay;
};
