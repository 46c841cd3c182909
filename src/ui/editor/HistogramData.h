#pragma once
// The red, green and blue histogram of the editor's preview picture. Counting runs off the main
// thread; the bins are published on it. A newer request always wins: it cancels the one before,
// whose late result is dropped.

#include <QImage>
#include <QList>
#include <QObject>
#include <QSize>

#include <stop_token>

class QThreadPool;

class HistogramData : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QList<float> rBins READ rBins NOTIFY rBinsChanged)
    Q_PROPERTY(QList<float> gBins READ gBins NOTIFY gBinsChanged)
    Q_PROPERTY(QList<float> bBins READ bBins NOTIFY bBinsChanged)
public:
    struct Bins
    {
        QList<float> red, green, blue;
    };

    // Counts on `pool`, the application's shared pool when none is given.
    explicit HistogramData(QObject* parent = nullptr, QThreadPool* pool = nullptr);
    ~HistogramData() override;

    // Normalised 0...1, all 256 long or all empty.
    QList<float> rBins() const { return m_rBins; }
    QList<float> gBins() const { return m_gBins; }
    QList<float> bBins() const { return m_bBins; }

    // Cancels the running count. A null picture empties the bins at once; any other is counted in
    // the background and its bins replace these when done, unless a newer update came first.
    void update(const QImage& image);

    // The size a picture is counted at: its long side at most 512 pixels, never enlarged, each side
    // at least 1.
    static QSize sampleSize(const QSize& pixels);
    // Counts red, green and blue of every pixel of the picture drawn at sampleSize() into a cleared
    // RGBA buffer (so transparent pixels count as black), and scales every count c to sqrt(c / M),
    // M the largest count of all three channels together. Pure; any thread.
    static Bins compute(const QImage& image, int bins);

Q_SIGNALS:
    void rBinsChanged();
    void gBinsChanged();
    void bBinsChanged();

private:
    void publish(const Bins& bins);

    QThreadPool* m_pool;
    // Stops the running count, whose answer a newer picture makes stale.
    std::stop_source m_currentTask;
    QList<float> m_rBins;
    QList<float> m_gBins;
    QList<float> m_bBins;
};
