#pragma once
// The preview session: which images are loaded as preview sources, the one shown with its own look,
// and its neighbours rendered ahead of need. A part of the model; main thread only.

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>
#include <tuple>

class BorderWorkflowModel;
class QMimeData;
class QThreadPool;
struct PresetData;

class PreviewSession : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString previewSourceName READ previewSourceName NOTIFY previewSourceNameChanged)

public:
    explicit PreviewSession(BorderWorkflowModel& model, QObject* parent = nullptr);
    // Quitting waits for the dropped files already being resolved, never for queued ones.
    ~PreviewSession() override;

    // The file name of the preview source, extension included; empty without one.
    QString previewSourceName() const { return m_previewSourceName; }
    // Written by the session as it shows an item, and by clearing the preview.
    void setPreviewSourceName(const QString& name);
    bool hasPreviewSourceLoaded() const;
    // Makes a new preview session of the first supported file; the index is not used.
    void setPreviewSources(const QList<QUrl>& urls, int selectedIndex = 0);

    // The look and slot markers a newly loaded image starts with: the active slot's stored look while
    // that slot is unmodified, else the live settings with the store's markers as they are.
    std::tuple<PresetData, std::optional<int>, std::optional<int>> previewSessionBasePresetSelection() const;
    // Shows the selected session item: its look into the settings, a kept render at once, a refresh.
    void applySelectedPreviewSessionItem();
    // True while the selected item's look is written into the settings: that write must not flow
    // back into the item.
    bool isRestoringPreviewSessionItem() const { return m_isRestoringPreviewSessionItem; }
    // Renders the items beside the selected one into the preview cache, in the background.
    void prewarmAdjacentPreviewItems();

    // The open panel for one preview image.
    void choosePreviewImage();
    // The first supported image file among these local files, resolving folders fully; safe on any
    // thread.
    static std::optional<QUrl> firstImageURL(const QList<QUrl>& urls);
    // A drop on the preview: true when the data carries local file URLs; the supported files become
    // the preview, never a batch.
    bool processPreviewDroppedProviders(const QMimeData* data);

Q_SIGNALS:
    void previewSourceNameChanged(const QString& name);

private:
    BorderWorkflowModel& m_model;
    // Resolves the files dropped on the preview. The neighbours render in the live preview's pool,
    // ranked below its renders and waited for with them.
    std::unique_ptr<QThreadPool> m_pool;
    QString m_previewSourceName;
    bool m_isRestoringPreviewSessionItem = false;
};
