#pragma once
// Taking the preview out of the application: printing it, sharing a full-size copy through the
// share menu or a named service, and the Quick Look window with the copy it shows, prepared ahead
// while the user is idle. What shows on screen reaches it through the ports the shell installs.
// Main thread only.

#include "BorderConfiguration.h"
#include "Clock.h"
#include "PreviewSignature.h"

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

class BorderWorkflowModel;
class SharePickerDelegateBridge;
class QWidget;

class OutputActions : public QObject
{
    Q_OBJECT

public:
    // The named services of sharePreviewImage. Messages has no counterpart on this desktop, so it
    // always falls back to the share menu.
    enum class SharingServiceName { mail, messages };
    Q_ENUM(SharingServiceName)
    // Where the share menu opens: under `rect`, given in `widget`'s coordinates.
    struct SharePickerAnchor
    {
        QWidget* widget = nullptr;
        QRect rect;
    };
    // Installed by the tray controller; none (or no answer) sends the copy straight to the
    // default application.
    using SharePickerAnchorProvider = std::function<std::optional<SharePickerAnchor>()>;
    // Opens the share menu for the file and reports to the bridge, which it keeps for as long as
    // the menu can still answer. The shell installs the share menu; without it, as without an
    // anchor, the copy goes straight to the default application.
    using SharePickerPresenter = std::function<void(const QString& filePath, const SharePickerAnchor& anchor,
        std::shared_ptr<SharePickerDelegateBridge> bridge)>;
    // Prints the picture under the job title: asks the user where and how, then lays it out on the
    // page (printTargetRect). The shell installs the print dialog; without it nothing is printed.
    using PrintPresenter = std::function<void(const QImage& image, const QString& jobTitle)>;
    // The Quick Look window: shows a file under a title (empty: the file's name), says whether it
    // is up, hides it. The shell installs the preview window; without it nothing is shown.
    struct QuickLookPresenter
    {
        std::function<void(const QUrl& url, const QString& title)> show;
        std::function<bool()> isShown;
        std::function<void()> hide;
    };
    // The engine calls of the copies (the engine's own by default); called off the main thread.
    using ShareExportFunction
        = std::function<void(const QUrl& source, const BorderConfiguration&, const QUrl& destination)>;
    using QuickLookExportFunction = std::function<void(
        const QUrl& source, const BorderConfiguration&, const QUrl& destination, int maxEdge)>;

    // Works on the model's preview: its picture, its source and its look.
    explicit OutputActions(BorderWorkflowModel& model, QObject* parent = nullptr);
    // Stops the running Quick Look export: its copy is no longer wanted.
    ~OutputActions() override;

    // Prints the framed preview on screen, fitted and centred on the page.
    void printCurrentPreviewImage();
    // A full-size copy handed to the share menu; one menu at a time.
    void openShareMenuForCurrentPreviewImage();
    void sharePreviewImage(SharingServiceName service);
    // Shows the framed preview in the Quick Look window, reusing the prepared copy when it still
    // fits; with toggle true an open window is closed instead.
    void quickLookCurrentPreviewImage(bool toggle);
    // Shows the file in the Quick Look window on the next turn of the event loop.
    void presentQuickLook(const QUrl& url, const QString& title);
    // A JPEG at quality 95, readable by the user only; throws ProcessorError.
    static void writeQuickLookJPEG(const QImage& image, const QUrl& url);
    // Where a picture of `imageSize` points lies on a page whose printable area is `printableRect`:
    // reduced to fit with its aspect kept, never enlarged, centred.
    static QRectF printTargetRect(const QSizeF& imageSize, const QRectF& printableRect);
    // "appName – <source name>", or the application's name alone for an unnamed source.
    static QString printJobTitle(const QString& sourceName);

    void setSharePickerAnchorProvider(SharePickerAnchorProvider provider);
    void setSharePickerPresenter(SharePickerPresenter presenter);
    void setPrintPresenter(PrintPresenter presenter);
    void setQuickLookPresenter(QuickLookPresenter presenter);
    void setShareExportFunction(ShareExportFunction exportFunction);
    void setQuickLookExportFunction(QuickLookExportFunction exportFunction);
    // The share lock: set while a share menu opened by openShareMenuForCurrentPreviewImage is up.
    SharePickerDelegateBridge* activeSharePickerDelegate() const { return m_activeSharePickerDelegate.get(); }
    QPoint shareClickScreenPoint() const { return m_shareClickScreenPoint; }

    // Stops the pending and the running Quick Look prewarm; a result that still arrives is stale.
    void cancelQuickLookPrewarm();
    // Prepares the Quick Look copy once the look has not changed for 1.5 s.
    void scheduleQuickLookPrewarmAfterIdle(const QUrl& sourceURL);
    void startQuickLookPrewarmIfNeeded(quint64 generation, const QUrl& sourceURL);
    quint64 quickLookPrewarmGeneration() const { return m_quickLookPrewarmGeneration; }
    bool isQuickLookPrewarmRunning() const { return m_quickLookPrewarmTask.has_value(); }
    std::optional<QUrl> quickLookCachedURL() const { return m_quickLookCachedURL; }
    std::optional<PreviewSignature> quickLookCachedSignature() const { return m_quickLookCachedSignature; }
    std::optional<int> quickLookCachedMaxEdge() const { return m_quickLookCachedMaxEdge; }
    // Deletes the cached Quick Look file and forgets it.
    void discardQuickLookCache();

private:
    static ShareExportFunction defaultShareExport();
    static QuickLookExportFunction defaultQuickLookExport();
    void presentSharePicker(const QUrl& destination);
    // Makes `file` the cached Quick Look copy, deleting the one it replaces.
    void adoptQuickLookFile(const QUrl& file, const PreviewSignature& signature, int maxEdge);

    BorderWorkflowModel& m_model;
    std::optional<QUrl> m_quickLookCachedURL;
    std::optional<PreviewSignature> m_quickLookCachedSignature;
    std::optional<int> m_quickLookCachedMaxEdge;
    quint64 m_quickLookPrewarmGeneration = 0;
    std::optional<Clock::TaskId> m_quickLookPrewarmWorkItem;
    // The running Quick Look export's stop request; none while none runs.
    std::optional<std::stop_source> m_quickLookPrewarmTask;
    std::shared_ptr<SharePickerDelegateBridge> m_activeSharePickerDelegate;
    QPoint m_shareClickScreenPoint;
    SharePickerAnchorProvider m_sharePickerAnchorProvider;
    SharePickerPresenter m_sharePickerPresenter;
    PrintPresenter m_printPresenter;
    QuickLookPresenter m_quickLookPresenter;
    ShareExportFunction m_shareExport = defaultShareExport();
    QuickLookExportFunction m_quickLookExport = defaultQuickLookExport();
};
