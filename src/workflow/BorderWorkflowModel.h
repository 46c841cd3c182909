#pragma once
// The application model the panels and the shell call: it owns the settings and the stores,
// publishes the status line and hands out its parts (the live preview, the preview session, the
// clipboard intake, the smart looks, the output actions and the batch queue). Main thread only.

#include "LookEdit.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

class AppSettings;
class BatchQueue;
class ClipboardIntake;
class ColorSlotStore;
class ImageEditCopyPasteStore;
class LivePreview;
class OutputActions;
class PresetStore;
class PreviewSession;
class PreviewSessionStore;
class QThreadPool;
class SmartLooks;

class BorderWorkflowModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString statusText READ statusText NOTIFY statusTextChanged)

public:
    // What an alert of the model shows. The first button is the default one.
    struct Alert
    {
        enum class Style { informational, warning };
        Style style = Style::informational;
        QString messageText;
        QString informativeText;
        QStringList buttonTitles;
        QStringList buttonIconNames; // freedesktop icon names, one per button or none
    };
    // Shows the alert and returns the index of the chosen button, or -1 when it was closed otherwise.
    using AlertPresenter = std::function<int(const Alert&)>;

    // Creates the settings, then the preset, colour-slot, copy-buffer and preview-session stores,
    // then the parts.
    explicit BorderWorkflowModel(QObject* parent = nullptr);
    // Stops a running batch: files in the engine are finished before the model's threads end.
    ~BorderWorkflowModel() override;

    AppSettings& settings() const { return *m_settings; }
    PresetStore& presetStore() const { return *m_presetStore; }
    ColorSlotStore& colorSlotStore() const { return *m_colorSlotStore; }
    ImageEditCopyPasteStore& imageEditCopyPasteStore() const { return *m_imageEditCopyPasteStore; }
    PreviewSessionStore& previewSessionStore() const { return *m_previewSessionStore; }

    // The model's parts, each its own object over the stores.
    LivePreview& livePreview() const { return *m_livePreview; }
    PreviewSession& previewSession() const { return *m_previewSession; }
    ClipboardIntake& clipboardIntake() const { return *m_clipboardIntake; }
    SmartLooks& smartLooks() const { return *m_smartLooks; }
    OutputActions& outputActions() const { return *m_outputActions; }
    BatchQueue& batchQueue() const { return *m_batchQueue; }

    QString statusText() const { return m_statusText; }
    void setStatusText(const QString& text);
    // Whether the status is the ready text of the language it was written in: the status line then
    // has nothing to say, also after the language changed.
    bool statusIsReady() const { return m_statusIsReady; }
    // Hands the current look to the preset store and the selected preview image.
    void notifySettingsChanged();

    // The one way a control edits the look: `change` writes the settings, then the preset bar, the
    // colour slots and the preview follow as `edit` says, always in the same order. A change that
    // returns false changed nothing (a width already at its limit) and nothing follows it. Returns
    // whether the rest ran.
    template <typename Change>
    requires std::invocable<Change&, AppSettings&>
    bool editLook(LookEdit edit, Change&& change)
    {
        if constexpr (std::is_same_v<std::invoke_result_t<Change&, AppSettings&>, bool>) {
            if (!change(settings()))
                return false;
        } else {
            change(settings());
        }
        followLookEdit(edit);
        return true;
    }

    // The alerts go through here; the shell installs its dialogs, and without them the default
    // button answers.
    void setAlertPresenter(AlertPresenter presenter);
    // Posts the popover's suspension and resumption around the presenter.
    int presentAlert(const Alert& alert);

    // ==== Open panels and the preview drop (BorderWorkflowModel+OpenPanels.cpp, BatchQueue+Drops.cpp) ====
    // What an open panel asks for.
    struct OpenPanelRequest
    {
        QString title;
        QString prompt; // the accept button; empty: the dialog's own
        bool allowsMultipleSelection = false;
        bool canChooseFiles = true;
        bool canChooseDirectories = false;
        bool canCreateDirectories = false;
        QStringList allowedExtensions; // lower case, without dot; empty: any file
        QString startingFolder; // where the panel opens; never the process's working folder
    };
    struct OpenPanelResponse
    {
        bool accepted = false;
        QList<QUrl> urls;
    };
    // Shows the panel and calls completion on the main thread.
    using OpenPanelRunner
        = std::function<void(const OpenPanelRequest&, std::function<void(const OpenPanelResponse&)>)>;
    // The two kinds of open panel, each of which opens where its last choice was made: the images
    // (to process or to preview) and the custom output folder.
    enum class OpenPanelKind { images, outputFolder };
    // Where a panel of this kind opens: for images the folder of the last choice this session, for
    // the output folder the stored custom folder; else the desktop's Pictures folder, else home. A
    // folder that is gone since is passed over.
    QString openPanelStartingFolder(OpenPanelKind kind) const;
    // The shell installs the file dialog (tests one that answers at once); without a runner every
    // panel is answered as cancelled, as nobody could be asked.
    void setOpenPanelRunner(OpenPanelRunner runner);
    // Every open panel of the application goes through here: one "suspendPopoverAutoClose" before it
    // shows and one "resumePopoverAutoClose" when it ends, then completion, exactly once, on the main
    // thread.
    void runStandardOpenPanel(
        const OpenPanelRequest& request, std::function<void(const OpenPanelResponse&)> completion);
    // Where the next images open panel opens: the folder this choice was made in.
    void rememberChosenImagesFolder(const QList<QUrl>& chosen);

    // The folder open panel of the custom output folder; onCancel runs when nothing was chosen.
    void chooseCustomOutputFolder(std::function<void()> onCancel = {});

    // A drop on the preview: true when the data carries local file URLs, as for the batch queue's
    // drops; the supported files become the preview, never a batch.
    // ==== end of open panels ====

    // ==== launch at login (BorderWorkflowModel+LaunchAtLogin.cpp) ====
    // Brings the login item in line with the setting; once, after launching. A failure shows in the
    // status line and leaves the setting as it is.
    void applyLaunchAtLoginPreferenceOnStartup();
    // The preferences' switch: stores the value, then writes or removes the login item; when that
    // fails the setting flips back and the status line says why.
    void updateLaunchAtLogin(bool enabled);
    // ==== end of launch at login ====

Q_SIGNALS:
    void statusTextChanged(const QString& text);

private:
    // The stores and the refresh that follow a look edit of this kind.
    void followLookEdit(LookEdit edit);

    static AlertPresenter defaultAlertPresenter();

    std::unique_ptr<AppSettings> m_settings;
    std::unique_ptr<PresetStore> m_presetStore;
    std::unique_ptr<ColorSlotStore> m_colorSlotStore;
    std::unique_ptr<ImageEditCopyPasteStore> m_imageEditCopyPasteStore;
    std::unique_ptr<PreviewSessionStore> m_previewSessionStore;

    // The parts, in the order they are made; the batch queue comes last, so it is destroyed first.
    std::unique_ptr<LivePreview> m_livePreview;
    std::unique_ptr<PreviewSession> m_previewSession;
    std::unique_ptr<ClipboardIntake> m_clipboardIntake;
    std::unique_ptr<SmartLooks> m_smartLooks;
    std::unique_ptr<OutputActions> m_outputActions;

    QString m_statusText;
    bool m_statusIsReady = true;

    AlertPresenter m_alertPresenter;

    // ==== open panels: private ====
    OpenPanelRunner m_openPanelRunner; // empty: every panel is answered as cancelled
    // The folder the images open panels last chose in, for this session.
    QString m_lastChosenImagesFolder;
    // ==== end ====

    // Declared last: destroyed first, it waits for the batch thread while the rest still exists.
    std::unique_ptr<BatchQueue> m_batchQueue;
};
