#include "BorderWorkflowModel.h"

#include "AppSettings.h"
#include "BatchQueue.h"
#include "ColorSlotStore.h"
#include "ImageEditCopyPasteStore.h"
#include "L10n.h"
#include "NotificationHub.h"
#include "NotificationNames.h"
#include "PresetStore.h"
#include "PreviewSessionStore.h"

#include <QThreadPool>

BorderWorkflowModel::BorderWorkflowModel(QObject* parent)
    : QObject(parent)
    , m_statusText(L10n::t(L10nKey::statusReady))
    , m_alertPresenter(defaultAlertPresenter())
    , m_previewPool(std::make_unique<QThreadPool>())
    , m_livePreviewPool(std::make_unique<QThreadPool>())
{
    m_settings = std::make_unique<AppSettings>();
    m_presetStore = std::make_unique<PresetStore>();
    m_colorSlotStore = std::make_unique<ColorSlotStore>();
    m_imageEditCopyPasteStore = std::make_unique<ImageEditCopyPasteStore>();
    m_previewSessionStore = std::make_unique<PreviewSessionStore>();
    forgetRandomLookBaseAspectWhenTheUserSetsTheAspect();
    // Two: a render superseded while running may finish next to the newest one.
    m_livePreviewPool->setMaxThreadCount(2);
    m_batchQueue = std::make_unique<BatchQueue>(*this);
}

BorderWorkflowModel::~BorderWorkflowModel()
{
    // Quitting waits for the tasks already running, never for queued work whose result nobody
    // would see: the pools' destructors wait for everything still in them.
    m_previewPool->clear();
    m_livePreviewPool->clear();
    if (m_clipboardCheckPool)
        m_clipboardCheckPool->clear();
    if (m_quickLookPrewarmTask)
        m_quickLookPrewarmTask->request_stop();
}

void BorderWorkflowModel::setStatusText(const QString& text)
{
    m_statusText = text;
    m_statusIsReady = text.isEmpty() || text == L10n::t(L10nKey::statusReady);
    Q_EMIT statusTextChanged(m_statusText);
}

void BorderWorkflowModel::setPreviewImageContentTransform(
    const std::optional<ImageContentTransform>& transform)
{
    if (m_previewImageContentTransform == transform)
        return;
    m_previewImageContentTransform = transform;
    Q_EMIT previewImageContentTransformChanged(transform);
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
