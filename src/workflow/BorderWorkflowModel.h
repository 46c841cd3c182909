#pragma once
// The application model the panels and the shell call: it owns the settings and the stores and
// publishes the status line. Main thread only.

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>

class AppSettings;
class ColorSlotStore;
class ImageEditCopyPasteStore;
class PresetStore;
class PreviewSessionStore;

class BorderWorkflowModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString statusText READ statusText NOTIFY statusTextChanged)

public:
    // An original that the system trash refused and that now lies in the fallback folder.
    struct FallbackMove
    {
        QUrl sourceURL;
        QUrl fallbackURL;
    };
    // An original that could go neither to the trash nor to the fallback folder.
    struct RetainedOriginal
    {
        QUrl sourceURL;
        QString systemTrashReason;
        QString fallbackReason;
    };

    // Creates the settings, then the preset, colour-slot, copy-buffer and preview-session stores.
    explicit BorderWorkflowModel(QObject* parent = nullptr);
    ~BorderWorkflowModel() override;

    AppSettings& settings() const { return *m_settings; }
    PresetStore& presetStore() const { return *m_presetStore; }
    ColorSlotStore& colorSlotStore() const { return *m_colorSlotStore; }
    ImageEditCopyPasteStore& imageEditCopyPasteStore() const { return *m_imageEditCopyPasteStore; }
    PreviewSessionStore& previewSessionStore() const { return *m_previewSessionStore; }

    QString statusText() const { return m_statusText; }
    void setStatusText(const QString& text);

    // The text of the alert that reports what happened to originals at the end of a run, in German
    // for the language "de" and in English otherwise.
    static QString processingNoticeMessage(qint64 processedCount, const QList<FallbackMove>& fallbackMoves,
        const QList<RetainedOriginal>& retainedOriginals);

Q_SIGNALS:
    void statusTextChanged(const QString& text);

private:
    std::unique_ptr<AppSettings> m_settings;
    std::unique_ptr<PresetStore> m_presetStore;
    std::unique_ptr<ColorSlotStore> m_colorSlotStore;
    std::unique_ptr<ImageEditCopyPasteStore> m_imageEditCopyPasteStore;
    std::unique_ptr<PreviewSessionStore> m_previewSessionStore;
    QString m_statusText;
};
