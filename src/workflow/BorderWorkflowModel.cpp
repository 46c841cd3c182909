#include "BorderWorkflowModel.h"

#include "AppSettings.h"
#include "BatchQueue.h"
#include "ClipboardIntake.h"
#include "ColorSlotStore.h"
#include "ImageEditCopyPasteStore.h"
#include "L10n.h"
#include "LivePreview.h"
#include "NotificationHub.h"
#include "NotificationNames.h"
#include "OutputActions.h"
#include "ParallelBatchRunner.h"
#include "PresetStore.h"
#include "PreviewSession.h"
#include "PreviewSessionStore.h"
#include "SmartLooks.h"

#include <QThreadPool>

BorderWorkflowModel::BorderWorkflowModel(QObject* parent)
    : QObject(parent)
    , m_statusText(L10n::t(L10nKey::statusReady))
    , m_alertPresenter(defaultAlertPresenter())
{
    m_settings = std::make_unique<AppSettings>();
    m_presetStore = std::make_unique<PresetStore>();
    m_colorSlotStore = std::make_unique<ColorSlotStore>();
    m_imageEditCopyPasteStore = std::make_unique<ImageEditCopyPasteStore>();
    m_previewSessionStore = std::make_unique<PreviewSessionStore>();
    m_livePreview = std::make_unique<LivePreview>(*this);
    m_previewSession = std::make_unique<PreviewSession>(*this);
    m_clipboardIntake = std::make_unique<ClipboardIntake>(*this);
    m_smartLooks = std::make_unique<SmartLooks>(*this);
    m_outputActions = std::make_unique<OutputActions>(*this);
    m_batchQueue = std::make_unique<BatchQueue>(*this);
}

BorderWorkflowModel::~BorderWorkflowModel()
{
    // Quitting waits for the tasks already running, never for queued work whose result nobody
    // would see: the pools' destructors wait for everything still in them. The batch queue goes
    // first and waits for its thread; no queued preview render may start meanwhile.
    m_livePreview->dropQueuedRenders();
}

void BorderWorkflowModel::setStatusText(const QString& text)
{
    m_statusText = text;
    m_statusIsReady = text.isEmpty() || text == L10n::t(L10nKey::statusReady);
    Q_EMIT statusTextChanged(m_statusText);
}

BorderWorkflowModel::AlertPresenter BorderWorkflowModel::defaultAlertPresenter()
{
    // Until the shell installs its dialogs (and in a headless run of files given on the command
    // line) there is nobody to ask: the default button answers.
    return [](const Alert&) { return 0; };
}

void BorderWorkflowModel::setAlertPresenter(AlertPresenter presenter)
{
    m_alertPresenter = std::move(presenter);
}

int BorderWorkflowModel::presentAlert(const Alert& alert)
{
    NotificationHub::shared().post(QString::fromLatin1(Notifications::suspendPopoverAutoClose));
    const int response = m_alertPresenter ? m_alertPresenter(alert) : 0;
    NotificationHub::shared().post(QString::fromLatin1(Notifications::resumePopoverAutoClose));
    return response;
}
