#include "BorderWorkflowModel.h"

#include "AppSettings.h"
#include "ColorSlotStore.h"
#include "ImageEditCopyPasteStore.h"
#include "L10n.h"
#include "LivePreview.h"
#include "OutputActions.h"
#include "ParallelBatchRunner.h"
#include "PresetStore.h"
#include "PreviewSessionStore.h"
#include "SmartLooks.h"

#include <QThreadPool>

BorderWorkflowModel::BorderWorkflowModel(QObject* parent)
    : QObject(parent)
    , m_statusText(L10n::t(L10nKey::statusReady))
    , m_alertPresenter(defaultAlertPresenter())
    , m_batchRender(ParallelBatchRunner::defaultRender())
    , m_batchPool(std::make_unique<QThreadPool>())
{
    m_settings = std::make_unique<AppSettings>();
    m_presetStore = std::make_unique<PresetStore>();
    m_colorSlotStore = std::make_unique<ColorSlotStore>();
    m_imageEditCopyPasteStore = std::make_unique<ImageEditCopyPasteStore>();
    m_previewSessionStore = std::make_unique<PreviewSessionStore>();
    m_livePreview = std::make_unique<LivePreview>(*this);
    m_smartLooks = std::make_unique<SmartLooks>(*this);
    m_outputActions = std::make_unique<OutputActions>(*this);
    // One batch runs at a time; its workers are threads of their own.
    m_batchPool->setMaxThreadCount(1);
    presentPendingReviewPromptIfNeeded();
}

BorderWorkflowModel::~BorderWorkflowModel()
{
    if (m_processingCancelFlag)
        m_processingCancelFlag->store(true);
    // Quitting waits for the tasks already running, never for queued work whose result nobody
    // would see: the pools' destructors wait for everything still in them. The live preview
    // clears its own.
    if (m_clipboardCheckPool)
        m_clipboardCheckPool->clear();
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

void BorderWorkflowModel::setAlertPresenter(AlertPresenter presenter)
{
    m_alertPresenter = std::move(presenter);
}

void BorderWorkflowModel::setBatchRenderFunction(BatchRenderFunction render)
{
    m_batchRender = render ? std::move(render) : ParallelBatchRunner::defaultRender();
}
