/*
 * Counts a picture's colour values on a thread pool and hands the result back to the object's
 * thread. update() stops the previous count and starts compute() on a copy of the picture;
 * publish() alone stores bins, whether they come from a count or from a null picture.
 */
#include "HistogramData.h"

#include "BackgroundTask.h"

#include <QPainter>
#include <QThreadPool>

#include <algorithm>
#include <cmath>

namespace {
constexpr int binCount = 256;
constexpr double longestSampleSide = 512;
} // namespace

HistogramData::HistogramData(QObject* parent, QThreadPool* pool)
    : QObject(parent)
    , m_pool(pool ? pool : QThreadPool::globalInstance())
{
}

HistogramData::~HistogramData()
{
    // Only asks the count to stop; the destructor does not wait for it.
    m_currentTask.request_stop();
}

void HistogramData::update(const QImage& image)
{
    m_currentTask.request_stop();
    // A stop source stays stopped once asked, so each count needs a new one.
    m_currentTask = std::stop_source();
    if (image.isNull()) {
        publish({});
        return;
    }
    // A newer picture stops this count: its bins would be stale on arrival.
    runInBackground(
        *m_pool, TaskPriority::utility, this, [image] { return compute(image, binCount); },
        [this](const Bins& bins) { publish(bins); }, {m_currentTask.get_token(), {}});
}

QSize HistogramData::sampleSize(const QSize& pixels)
{
    const int longSide = std::max(pixels.width(), pixels.height());
    // 2048 by 1024 gives a factor of 0.25 and 512 by 256. For 4096 by 4 the short side would
    // truncate to 0 and is raised to 1.
    const double factor = longSide > 0 ? std::min(longestSampleSide / longSide, 1.0) : 1.0;
    return {std::max(int(pixels.width() * factor), 1), std::max(int(pixels.height() * factor), 1)};
}

HistogramData::Bins HistogramData::compute(const QImage& image, int bins)
{
    if (image.isNull() || bins <= 0)
        return {};
    const QSize size = sampleSize(image.size());
    QImage sample(size, QImage::Format_RGBA8888_Premultiplied);
    if (sample.isNull())
        return {};
    sample.fill(Qt::transparent);
    {
        QPainter painter(&sample);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(QPoint(0, 0), size), image);
    }

    std::vector<quint32> red(bins, 0), green(bins, 0), blue(bins, 0);
    // With 256 bins a value is its own index; with 64, the value 255 lands in 255 * 64 / 256 = 63,
    // the last bin.
    const auto entry = [bins](uchar v) { return std::min(int(v) * bins / 256, bins - 1); };
    for (int y = 0; y < size.height(); ++y) {
        const uchar* pixel = sample.constScanLine(y);
        for (int x = 0; x < size.width(); ++x, pixel += 4) {
            ++red[entry(pixel[0])];
            ++green[entry(pixel[1])];
            ++blue[entry(pixel[2])];
        }
    }

    quint32 highest = 1;
    for (const auto* channel : {&red, &green, &blue})
        highest = std::max(highest, *std::max_element(channel->begin(), channel->end()));
    // The root lifts small counts beside a tall peak: with a highest count of 400, a count of 4
    // becomes 0.1 instead of 0.01.
    const auto normalised = [highest](const std::vector<quint32>& counts) {
        QList<float> values(qsizetype(counts.size()));
        for (std::size_t i = 0; i < counts.size(); ++i)
            values[qsizetype(i)] = std::sqrt(float(counts[i]) / float(highest));
        return values;
    };
    return {normalised(red), normalised(green), normalised(blue)};
}

void HistogramData::publish(const Bins& bins)
{
    // Each signal follows its own channel, so a receiver of the first still reads the old green
    // and blue; all three are new once bBinsChanged() is emitted.
    m_rBins = bins.red;
    Q_EMIT rBinsChanged();
    m_gBins = bins.green;
    Q_EMIT gBinsChanged();
    m_bBins = bins.blue;
    Q_EMIT bBinsChanged();
}
