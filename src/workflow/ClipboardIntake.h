#pragma once
// The clipboard seen from the preview: whether it holds something to preview, pasting it as the
// preview source, clearing the preview, and copying the framed picture to the clipboard. A part of
// the model; main thread only.

#include <QObject>
#include <QUrl>

#include <memory>
#include <optional>
#include <stop_token>

class BorderWorkflowModel;
class QImage;
class QThreadPool;

class ClipboardIntake : public QObject
{
    Q_OBJECT

public:
    explicit ClipboardIntake(BorderWorkflowModel& model, QObject* parent = nullptr);
    // Quitting waits for the looks and pastes already running, never for queued ones.
    ~ClipboardIntake() override;

    // Answers at once from a shallow look taken off the main thread once per clipboard change; the
    // panel polls it. False while that look is still running.
    bool canLoadPreviewFromClipboard();
    // The user's paste: a supported file where it is, else the image data as a private TIFF copy.
    // Files are resolved off the main thread and taken when the resolution ends, unless another
    // paste or another preview came first; image data alone is taken at once.
    void loadPreviewFromClipboard();
    // Removes the preview source and everything derived from it, the pasted-image file included.
    void clearPreviewSession();
    // The pasted image belongs to the item that shows it: showing any other source deletes it.
    void discardPastedImageUnlessShowing(const QUrl& source);
    // Renders the source at full size with the current look and puts the PNG on the clipboard, as a
    // file and as image data. Returns at once.
    void copyCurrentPreviewImageToClipboard();
    std::optional<QUrl> clipboardPreviewTempURL() const { return m_clipboardPreviewTempURL; }
    std::optional<QUrl> clipboardExportTempDirectoryURL() const { return m_clipboardExportTempDirectoryURL; }
    // Blocks until the clipboard looks and pastes already started have ended; their answers still
    // arrive through the event loop. For tests.
    void waitForClipboardChecks();

private:
    QThreadPool& clipboardPool();
    void loadPreviewFromClipboardImage(const QImage& image);
    void watchClipboard();
    void refreshClipboardDecision();

    BorderWorkflowModel& m_model;
    std::optional<QUrl> m_clipboardPreviewTempURL;
    std::optional<QUrl> m_clipboardExportTempDirectoryURL;
    // The clipboard decision: made once per change, off the main thread; a look stopped by a later
    // change answers for contents that are gone.
    bool m_clipboardWatched = false;
    bool m_clipboardLoadable = false;
    std::stop_source m_clipboardLookStop;
    std::unique_ptr<QThreadPool> m_clipboardCheckPool; // made on first use; also resolves pastes
    // The paste still resolving; a newer paste stops it.
    std::stop_source m_clipboardPasteStop;
};
