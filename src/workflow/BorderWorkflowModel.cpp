#include "BorderWorkflowModel.h"

#include "AppSettings.h"
#include "ClipboardIntake.h"
#include "ColorSlotStore.h"
#include "ImageEditCopyPasteStore.h"
#include "L10n.h"
#include "ParallelBatchRunner.h"
#include "PresetStore.h"
#include "PreviewSession.h"
#include "PreviewSessionStore.h"

#include <QThreadPool>

namespace {

template <typename Value, typename Signal>
void publishFlag(BorderWorkflowModel* model, Value& field, const Value& value, Signal changed)
{
    if (field == value)
        return;
    field = value;
    Q_EMIT(model->*changed)(value);
}

} // namespace

BorderWorkflowModel::BorderWorkflowModel(QObject* parent)
    : QObject(parent)
    , m_statusText(L10n::t(L10nKey::statusReady))
    , m_alertPresenter(defaultAlertPresenter())
    , m_batchRender(ParallelBatchRunner::defaultRender())
    , m_previewPool(std::make_unique<QThreadPool>())
    , m_livePreviewPool(std::make_unique<QThreadPool>())
    , m_batchPool(std::make_unique<QThreadPool>())
{
    m_settings = std::make_unique<AppSettings>();
    m_presetStore = std::make_unique<PresetStore>();
    m_colorSlotStore = std::make_unique<ColorSlotStore>();
    m_imageEditCopyPasteStore = std::make_unique<ImageEditCopyPasteStore>();
    m_previewSessionStore = std::make_unique<PreviewSessionStore>();
    m_previewSession = std::make_unique<PreviewSession>(*this);
    m_clipboardIntake = std::make_unique<ClipboardIntake>(*this);
    forgetRandomLookBaseAspectWhenTheUserSetsTheAspect();
    // One batch runs at a time; its workers are threads of their own.
    m_batchPool->setMaxThreadCount(1);
    // Two: a render superseded while running may finish next to the newest one.
    m_livePreviewPool->setMaxThreadCount(2);
    presentPendingReviewPromptIfNeeded();
}

BorderWorkflowModel::~BorderWorkflowModel()
{
    if (m_processingCancelFlag)
        m_processingCancelFlag->store(true);
    // Quitting waits for the tasks already running, never for queued work whose result nobody
    // would see: the pools' destructors wait for everything still in them.
    m_previewPool->clear();
    m_livePreviewPool->clear();
    if (m_quickLookPrewarmTask)
        m_quickLookPrewarmTask->request_stop();
}

void BorderWorkflowModel::setPreviewImageEditComparePresented(bool presented)
{
    publishFlag(this, m_previewImageEditComparePresented, presented,
        &BorderWorkflowModel::previewImageEditComparePresentedChanged);
}

void BorderWorkflowModel::setPreferencesPresented(bool presented)
{
    publishFlag(this, m_preferencesPresented, presented, &BorderWorkflowModel::preferencesPresentedChanged);
}

void BorderWorkflowModel::setPreviewCropEditorPresented(bool presented)
{
    publishFlag(this, m_previewCropEditorPresented, presented,
        &BorderWorkflowModel::previewCropEditorPresentedChanged);
}

void BorderWorkflowModel::setCompactDropdownPresented(bool presented)
{
    publishFlag(
        this, m_compactDropdownPresented, presented, &BorderWorkflowModel::compactDropdownPresentedChanged);
}

void BorderWorkflowModel::setShortcutCheatSheetPresented(bool presented)
{
    publishFlag(this, m_shortcutCheatSheetPresented, presented,
        &BorderWorkflowModel::shortcutCheatSheetPresentedChanged);
}

void BorderWorkflowModel::setPendingCompactPopoverRestoreID(const std::optional<QString>& id)
{
    publishFlag(this, m_pendingCompactPopoverRestoreID, id,
        &BorderWorkflowModel::pendingCompactPopoverRestoreIDChanged);
}

void BorderWorkflowModel::setStatusText(const QString& text)
{
    m_statusText = text;
    m_statusIsReady = text.isEmpty() || text == L10n::t(L10nKey::statusReady);
    Q_EMIT statusTextChanged(m_statusText);
}

void BorderWorkflowModel::setIsProcessing(bool value)
{
    if (m_isProcessing == value)
        return;
    m_isProcessing = value;
    Q_EMIT isProcessingChanged(value);
}

void BorderWorkflowModel::setIsCancelling(bool value)
{
    if (m_isCancelling == value)
        return;
    m_isCancelling = value;
    Q_EMIT isCancellingChanged(value);
}

void BorderWorkflowModel::setProcessingTotal(int value)
{
    if (m_processingTotal == value)
        return;
    m_processingTotal = value;
    Q_EMIT processingTotalChanged(value);
}

void BorderWorkflowModel::setProcessingDone(int value)
{
    if (m_processingDone == value)
        return;
    m_processingDone = value;
    Q_EMIT processingDoneChanged(value);
}

void BorderWorkflowModel::setProcessingStartedAt(const std::optional<Clock::TimePoint>& value)
{
    if (m_processingStartedAt == value)
        return;
    m_processingStartedAt = value;
    Q_EMIT processingStartedAtChanged(value);
}

void BorderWorkflowModel::setLastOutputCount(int value)
{
    m_lastOutputCount = value;
    Q_EMIT lastOutputCountChanged(value);
}

void BorderWorkflowModel::setPreviewImageContentTransform(
    const std::optional<ImageContentTransform>& transform)
{
    if (m_previewImageContentTransform == transform)
        return;
    m_previewImageContentTransform = transform;
    Q_EMIT previewImageContentTransformChanged(transform);
}

void BorderWorkflowModel::setAlertPresenter(AlertPresenter presenter)
{
    m_alertPresenter = std::move(presenter);
}

void BorderWorkflowModel::setBatchRenderFunction(BatchRenderFunction render)
{
    m_batchRender = render ? std::move(render) : ParallelBatchRunner::defaultRender();
}
