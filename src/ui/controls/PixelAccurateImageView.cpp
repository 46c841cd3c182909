/*
 * Turns an image into a pixmap of exactly the device pixels it will cover, then draws that pixmap
 * one to one. A paint gets its target from drawingRect(), which fits the image into the widget and
 * snaps it to the backing grid, and reuses the cached pixmap when size and image still match.
 * setImage() drops the cache, while a resize or a new screen scale is noticed by the next paint.
 */
#include "PixelAccurateImageView.h"

#include "PreviewCanvasGeometry.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <cmath>

PixelAccurateImageView::PixelAccurateImageView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void PixelAccurateImageView::setImage(const QImage& image)
{
    m_image = image;
    m_scaled = {};
    update();
}

double PixelAccurateImageView::backingScale() const
{
    // The handle is null until the native window exists; until then the main screen's ratio stands
    // in.
    if (const QWindow* handle = window()->windowHandle())
        return handle->devicePixelRatio();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return screen->devicePixelRatio();
    return 2;
}

QRectF PixelAccurateImageView::drawingRect() const
{
    if (m_image.isNull())
        return {};
    const QRectF target = PreviewCanvasGeometry::fittedRect(QSizeF(m_image.size()), QSizeF(size()));
    if (target.isEmpty())
        return {};
    return PreviewCanvasGeometry::alignToBackingPixels(target, backingScale());
}

void PixelAccurateImageView::paintEvent(QPaintEvent*)
{
    const QRectF target = drawingRect();
    if (target.isEmpty())
        return;
    const double scale = std::max(backingScale(), 1.0);
    const QSize devicePixels(
        int(std::lround(target.width() * scale)), int(std::lround(target.height() * scale)));
    const qint64 key = m_image.cacheKey();
    if (m_scaled.size() != devicePixels || m_scaledKey != key) {
        // Nearest-neighbour: every device pixel shows one of the image's own pixels.
        m_scaled = QPixmap::fromImage(m_image.size() == devicePixels
                ? m_image
                : m_image.scaled(devicePixels, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        m_scaledKey = key;
    }
    // Set on every paint, since one device size can come from different scales.
    m_scaled.setDevicePixelRatio(scale);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.drawPixmap(target.topLeft(), m_scaled);
}
