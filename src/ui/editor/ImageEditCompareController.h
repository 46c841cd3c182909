#pragma once
// The before side of the editor's before/after comparison: the photo rendered with neutral
// adjustments, framed and alone, and the bookkeeping of the render that makes it (which photo it
// stands for, whether it is due again, which request is current, its time-out and retries). It
// renders nothing: the baseline driver finds or renders the picture and stores it here, and tells
// current answers from stale ones by the request's identity. Main thread only.

#include "Clock.h"
#include "ImageEditEnums.h"
#include "ImageEditSessionTransition.h"
#include "LivePreview.h"

#include <QImage>
#include <QObject>
#include <QUuid>

#include <functional>
#include <optional>

class ImageEditCompareController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QImage beforeBorderedPreview READ beforeBorderedPreview WRITE setBeforeBorderedPreview NOTIFY
            beforeBorderedPreviewChanged)
    Q_PROPERTY(QImage beforeImageOnlyPreview READ beforeImageOnlyPreview WRITE setBeforeImageOnlyPreview
            NOTIFY beforeImageOnlyPreviewChanged)
    Q_PROPERTY(std::optional<QString> baselineSourcePath READ baselineSourcePath WRITE setBaselineSourcePath
            NOTIFY baselineSourcePathChanged)
    Q_PROPERTY(int baselineSelectionIndex READ baselineSelectionIndex NOTIFY baselineSelectionIndexChanged)
    Q_PROPERTY(bool baselineNeedsRefresh READ baselineNeedsRefresh WRITE setBaselineNeedsRefresh NOTIFY
            baselineNeedsRefreshChanged)
    Q_PROPERTY(bool requestInFlight READ requestInFlight NOTIFY requestInFlightChanged)

public:
    using PreviewSnapshot = LivePreview::PreviewSnapshot;

    explicit ImageEditCompareController(QObject* parent = nullptr);
    ~ImageEditCompareController() override;

    // Null: none. The driver writes the four writable ones when a render arrives.
    QImage beforeBorderedPreview() const { return m_beforeBorderedPreview; }
    void setBeforeBorderedPreview(const QImage& image);
    QImage beforeImageOnlyPreview() const { return m_beforeImageOnlyPreview; }
    void setBeforeImageOnlyPreview(const QImage& image);
    std::optional<QString> baselineSourcePath() const { return m_baselineSourcePath; }
    void setBaselineSourcePath(const std::optional<QString>& path);
    int baselineSelectionIndex() const { return m_baselineSelectionIndex; }
    bool baselineNeedsRefresh() const { return m_baselineNeedsRefresh; }
    void setBaselineNeedsRefresh(bool needsRefresh);
    bool requestInFlight() const { return m_requestInFlight; }
    std::optional<QString> requestSourcePath() const { return m_requestSourcePath; }
    QUuid requestID() const { return m_requestID; }
    // Retries made for the current baseline; the driver counts them.
    int retryCount() const { return m_retryCount; }
    void setRetryCount(int count) { m_retryCount = count; }
    bool hasPendingTimeout() const { return m_timeoutWorkItem.has_value(); }

    // Either before picture counts; the one of the style is looked at first.
    bool hasDisplayableBaselinePreview(ImageEditPreviewStyle style) const;
    // Asked after every edit while the before picture is shown: whether the picture must be got again.
    bool shouldRearm(bool compareVisible, const std::optional<QString>& currentSourcePath,
        ImageEditPreviewStyle previewStyle) const;
    // Takes the transition's baseline; no request stays in flight.
    void apply(const ImageEditSessionTransition& transition);
    void resetRetryState();
    // A fresh baseline is due for this photo; the pictures go unless preserveSnapshot.
    void rearm(const std::optional<QString>& sourcePath, int selectionIndex, bool preserveSnapshot);
    // Any answer of the request so far becomes stale.
    void invalidateRequest();
    void useCurrentPreviewAsBaseline(
        const QImage& bordered, const QImage& imageOnly, const QString& sourcePath);
    void useSnapshotAsBaseline(const PreviewSnapshot& snapshot, const QString& sourcePath, bool needsRefresh);
    // A new request's identity; none when the same render (photo and index) is already running.
    std::optional<QUuid> beginBaselineRequest(const std::optional<QString>& sourcePath, int selectionIndex);
    // Whether this was the current request; only then is it marked finished.
    bool finishBaselineRequest(const QUuid& requestID);
    // Runs `action` on the main thread `after` seconds on the application's clock, unless the request
    // has finished, been superseded or invalidated by then; replaces the pending time-out.
    void scheduleTimeout(const QUuid& requestID, double after, std::function<void()> action);

Q_SIGNALS:
    void beforeBorderedPreviewChanged(const QImage& image);
    void beforeImageOnlyPreviewChanged(const QImage& image);
    void baselineSourcePathChanged(const std::optional<QString>& path);
    void baselineSelectionIndexChanged(int index);
    void baselineNeedsRefreshChanged(bool needsRefresh);
    void requestInFlightChanged(bool inFlight);

private:
    void setBaselineSelectionIndex(int index);
    void setRequestInFlight(bool inFlight);
    void cancelTimeout();

    QImage m_beforeBorderedPreview;
    QImage m_beforeImageOnlyPreview;
    std::optional<QString> m_baselineSourcePath;
    int m_baselineSelectionIndex = 0;
    bool m_baselineNeedsRefresh = false;
    bool m_requestInFlight = false;
    std::optional<QString> m_requestSourcePath;
    QUuid m_requestID = QUuid::createUuid();
    int m_retryCount = 0;
    std::optional<Clock::TaskId> m_timeoutWorkItem;
};
