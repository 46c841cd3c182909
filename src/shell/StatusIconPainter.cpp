/*
 * Draws the tray icon's pictures at any pixel size from one set of design coordinates. Each
 * picture starts as a transparent square whose painter is scaled to the design size, so the shape
 * functions work in design units only. A progress of zero or more gives four turning dots above a
 * bar, a negative one a ring of eight dots. The frame number alone moves the dots, so the same
 * arguments give the same picture. For the finished icon, each size is drawn separately and then
 * given its rim.
 */
#include "StatusIconPainter.h"

#include "SchemeColor.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace StatusIconPainter {

namespace {

// The geometry was laid out with the origin at the bottom left; the pictures are drawn y down.
QRectF fromBottomLeft(double x, double y, double width, double height)
{
    // The height is subtracted as well because QRectF is placed by its top left corner, while y
    // names the bottom edge.
    return QRectF(x, designSize - y - height, width, height);
}

int positiveModulo(int value, int modulus)
{
    // In C++ the remainder of a negative number is negative: -1 % 4 is -1, and adding 4 makes it
    // 3. This lets the dot and frame arithmetic below go under zero.
    return ((value % modulus) + modulus) % modulus;
}

QImage blankCanvas(int pixelSize)
{
    QImage image(pixelSize, pixelSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void scaleToDesign(QPainter& painter, int pixelSize)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(pixelSize / designSize, pixelSize / designSize);
}

QColor withAlpha(QColor colour, double alpha)
{
    // Multiplies the alpha rather than replacing it, so an ink that is already translucent keeps
    // its share.
    colour.setAlphaF(float(colour.alphaF() * alpha));
    return colour;
}

void strokeRoundedRect(QPainter& painter, const QRectF& rect, double radius, double width, const QColor& ink)
{
    painter.setPen(QPen(ink, width));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(rect, radius, radius);
}

void fill(QPainter& painter, const QPainterPath& path, const QColor& colour)
{
    painter.fillPath(path, colour);
}

QPainterPath oval(const QRectF& rect)
{
    QPainterPath path;
    path.addEllipse(rect);
    return path;
}

QPainterPath roundedRect(const QRectF& rect, double radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

} // namespace

QColor inkColor(ColorScheme panelScheme)
{
    return SchemeColor {QColor(0, 0, 0), QColor(255, 255, 255)}.in(panelScheme);
}

QColor flashColor()
{
    return QColor(255, 204, 0);
}

// The dots run clockwise from the top: 0 top, 1 right, 2 bottom, 3 left. Other values of k wrap
// around.
QRectF progressDotRect(int k)
{
    static const QPointF origins[4] = {{7.9, 14.1}, {11.1, 10.9}, {7.9, 7.7}, {4.7, 10.9}};
    const QPointF origin = origins[positiveModulo(k, 4)];
    return fromBottomLeft(origin.x(), origin.y(), 2.2, 2.2);
}

double progressDotAlpha(int k, int spinnerFrame)
{
    const int m = positiveModulo(spinnerFrame, 4);
    // The dot whose number matches the frame is full, and the ones ahead of it fade. In frame 1,
    // dot 1 has 1.0, dot 2 has 0.75, dot 3 has 0.5 and dot 0, just left behind, has 0.25.
    return std::max(0.2, 1.0 - 0.25 * positiveModulo(k - m, 4));
}

QRectF progressTrackRect()
{
    return fromBottomLeft(1.5, 2.5, 15, 3);
}

QRectF progressBarRect(double progress)
{
    // The bar shares the track's left edge and height. Half done gives 7.5 of 15; one tenth would
    // give 1.5 and is raised to 3, so the bar starts growing only past one fifth.
    QRectF bar = progressTrackRect();
    // Never thinner than its own height, so a run that has just begun still shows a bar.
    bar.setWidth(std::max(15.0 * std::clamp(progress, 0.0, 1.0), 3.0));
    return bar;
}

QRectF spinnerDotRect(int i)
{
    // Dot 0 sits at 90 degrees, the top, and each next one 45 degrees further clockwise, so dot 2
    // is at the right. Taking off 1.5, half the dot's width, turns its centre into its corner.
    const double angle = (90.0 - positiveModulo(i, 8) * 45.0) * std::numbers::pi / 180.0;
    return fromBottomLeft(9 + 5.5 * std::cos(angle) - 1.5, 9 + 5.5 * std::sin(angle) - 1.5, 3, 3);
}

double spinnerDotAlpha(int i, int spinnerFrame)
{
    // The seven steps share a drop of 0.85, so the eighth dot ends exactly at the floor of 0.15.
    return std::max(0.15, 1.0 - positiveModulo(i - spinnerFrame, 8) * 0.85 / 7.0);
}

QImage restImage(int pixelSize, const QColor& ink)
{
    QImage image = blankCanvas(pixelSize);
    QPainter painter(&image);
    scaleToDesign(painter, pixelSize);
    strokeRoundedRect(painter, fromBottomLeft(2.5, 3, 11, 11), 1.8, 1.3, ink);
    strokeRoundedRect(painter, fromBottomLeft(4.8, 5.3, 6.4, 6.4), 1.1, 1.0, ink);
    return image;
}

QImage progressImage(double progress, int spinnerFrame, int pixelSize, const QColor& ink)
{
    QImage image = blankCanvas(pixelSize);
    QPainter painter(&image);
    scaleToDesign(painter, pixelSize);
    if (progress >= 0) {
        for (int k = 0; k < 4; ++k)
            fill(painter, oval(progressDotRect(k)), withAlpha(ink, progressDotAlpha(k, spinnerFrame)));
        fill(painter, roundedRect(progressTrackRect(), 1.5), withAlpha(ink, 0.2));
        fill(painter, roundedRect(progressBarRect(progress), 1.5), withAlpha(ink, 0.9));
    } else {
        for (int i = 0; i < 8; ++i)
            fill(painter, oval(spinnerDotRect(i)), withAlpha(ink, spinnerDotAlpha(i, spinnerFrame)));
    }
    return image;
}

QImage tinted(const QImage& image, const QColor& tint)
{
    QImage result = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&result);
    // SourceIn paints the tint only where the picture has alpha, in proportion to it, so soft
    // edges survive while the picture's own colours are lost.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(result.rect(), tint);
    return result;
}

QImage withHalo(const QImage& picture)
{
    // The colour of the panel behind the tray is nobody's to ask (a light desktop theme often has a
    // dark panel): a thin rim of the opposite lightness keeps the icon visible on either.
    QImage source = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The first nearly opaque pixel, row by row, stands for the whole picture. The fainter ones,
    // such as soft edges, are passed over. A found colour also ends the outer loop.
    QColor ink;
    for (int y = 0; y < source.height() && !ink.isValid(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            const QColor pixel = source.pixelColor(x, y);
            if (pixel.alpha() > 200) {
                ink = pixel;
                break;
            }
        }
    }
    // With no such pixel there is no lightness to oppose, and the picture goes back without a rim.
    if (!ink.isValid())
        return picture;
    const QColor rim = ink.lightnessF() > 0.5 ? QColor(0, 0, 0, 150) : QColor(255, 255, 255, 150);
    // The mask is the picture's silhouette filled with the rim colour.
    QImage mask(source.size(), QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter painter(&mask);
        painter.drawImage(0, 0, source);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(mask.rect(), rim);
    }
    QImage result(source.size(), QImage::Format_ARGB32_Premultiplied);
    result.setDevicePixelRatio(picture.devicePixelRatio());
    result.fill(Qt::transparent);
    QPainter painter(&result);
    // Shifting the mask one pixel each way leaves a rim around the shape once the picture covers
    // the middle. Parts shifted past the image border are cut off.
    for (const QPoint offset : {QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1)})
        painter.drawImage(offset, mask);
    painter.drawImage(0, 0, source);
    painter.end();
    return result;
}

QIcon icon(const std::function<QImage(int pixelSize)>& draw)
{
    QIcon result;
    // The rim is added after drawing at the final size, so it is one pixel wide in each of these
    // pictures instead of growing with them.
    for (const int size : {16, 18, 22, 24, 32, 36, 48, 64})
        result.addPixmap(QPixmap::fromImage(withHalo(draw(size))));
    return result;
}

} // namespace StatusIconPainter
