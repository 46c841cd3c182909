#pragma once
// Draws an image as large as fits, centred, with its edges on whole device pixels and without
// smoothing, so a rendered preview shows its own pixels and not a blur of them.

#include <QImage>
#include <QPixmap>
#include <QWidget>

class PixelAccurateImageView : public QWidget
{
    Q_OBJECT
public:
    explicit PixelAccurateImageView(QWidget* parent = nullptr);

    QImage image() const { return m_image; }
    // A null image draws nothing.
    void setImage(const QImage& image);

    // Where the image is drawn, in the view's coordinates; empty when nothing is drawn.
    QRectF drawingRect() const;
    // Device pixels per unit of the view's window, else of the main screen, else 2.
    double backingScale() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
    // The image at the device-pixel size it was last drawn at; a new size or image replaces it.
    QPixmap m_scaled;
    qint64 m_scaledKey = 0;
};
