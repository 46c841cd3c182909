/*
 * Keeps the bins and two display flags, and repaints whenever one of them is set. paintEvent()
 * flips the y axis once, then builds up background, grid lines, channel curves and outline in that
 * order, so later layers cover earlier ones.
 */
#include "HistogramView.h"

#include "ImageEditText.h"
#include "PanelColors.h"
#include "Retranslate.h"
#include "Theme.h"

#include <QPainter>

namespace {

QColor grey(double white, double alpha)
{
    return QColor::fromRgbF(float(white), float(white), float(white), float(alpha));
}

// The channels' own hues, the same in both appearances.
const QColor channelRed = QColor::fromRgbF(1.0f, 0.23f, 0.19f);
const QColor channelGreen = QColor::fromRgbF(0.2f, 0.78f, 0.35f);
const QColor channelBlue = QColor::fromRgbF(0.0f, 0.48f, 1.0f);

} // namespace

HistogramView::HistogramView(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    retranslateWith(this, [this] {
        setAccessibleName(ImageEditText::value(QStringLiteral("Histogramm"), QStringLiteral("Histogram")));
    });
    themeWith(this, [this](const Theme& theme) {
        m_isDark = theme.isDark();
        update();
    });
}

void HistogramView::setBins(const QList<float>& red, const QList<float>& green, const QList<float>& blue)
{
    m_rBins = red;
    m_gBins = green;
    m_bBins = blue;
    update();
}

void HistogramView::setBlackAndWhite(bool on)
{
    m_isBlackAndWhite = on;
    update();
}

QPainterPath HistogramView::curve(const QList<float>& bins, const QSizeF& size)
{
    QPainterPath path;
    if (bins.isEmpty())
        return path;
    // Four bins in a width of 200 are 50 wide each and put their points at x = 25, 75, 125 and
    // 175. The path starts and ends on the base line, so filling it covers the area under the
    // curve.
    const double binWidth = size.width() / bins.size();
    path.moveTo(0, 0);
    for (qsizetype k = 0; k < bins.size(); ++k)
        path.lineTo(k * binWidth + binWidth / 2, bins.at(k) * size.height());
    path.lineTo(size.width(), 0);
    path.closeSubpath();
    return path;
}

void HistogramView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // From here on y runs upward: a bin's height is its distance from the bottom edge.
    painter.translate(0, height());
    painter.scale(1, -1);
    const QSizeF size = this->size();
    const QRectF bounds(QPointF(0, 0), size);

    painter.setPen(Qt::NoPen);
    painter.setBrush(m_isDark ? grey(0.09, 0.94) : grey(0.92, 0.96));
    painter.drawRoundedRect(bounds, 6, 6);
    // The red bins decide for all: without them the grid, the curves and the outline are left out.
    if (m_rBins.isEmpty())
        return;

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(m_isDark ? grey(1, 0.07) : grey(0, 0.05), 0.5));
    for (const double f : {0.25, 0.5, 0.75})
        painter.drawLine(QPointF(size.width() * f, 0), QPointF(size.width() * f, size.height()));

    // A channel whose length differs from red's is skipped, so curves with different bin widths
    // are never laid over each other. This can happen while the channels are being replaced one
    // after another.
    const auto drawChannel = [&](const QList<float>& bins, const QColor& color, double fill, double stroke) {
        if (bins.size() != m_rBins.size())
            return;
        painter.setBrush(PanelColors::withOpacity(color, fill));
        painter.setPen(QPen(PanelColors::withOpacity(color, stroke), 0.75));
        painter.drawPath(curve(bins, size));
    };
    if (m_isBlackAndWhite) {
        // In a grey picture the three channels are equal, so one curve tells everything.
        drawChannel(m_rBins, Qt::white, m_isDark ? 0.4 : 0.32, m_isDark ? 0.8 : 0.7);
    } else {
        const double fill = m_isDark ? 0.38 : 0.3;
        const double stroke = m_isDark ? 0.7 : 0.6;
        // The last one drawn lies on top, which is red; the partly transparent fills let the
        // others show through.
        drawChannel(m_bBins, channelBlue, fill, stroke);
        drawChannel(m_gBins, channelGreen, fill, stroke);
        drawChannel(m_rBins, channelRed, fill, stroke);
    }

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(m_isDark ? grey(1, 0.09) : grey(0, 0.09), 1));
    // Drawn after the curves so that they do not cover it, and moved in by half the pen's width to
    // keep the line inside the widget.
    painter.drawRoundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
}
