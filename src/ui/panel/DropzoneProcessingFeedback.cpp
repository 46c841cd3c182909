/*
 * Turns the batch queue's signals into two panel flags, one for the progress card and one for the
 * completion flash. A start schedules the card and a stop cancels it. The flash works by comparing
 * counts: arming stores the queue's current completion pulse, and a later, higher pulse disarms it
 * and flashes. The processing and status handlers disarm it when no completion is coming.
 */
#include "DropzoneProcessingFeedback.h"

#include "BatchQueue.h"
#include "ImmediateDropzone.h"
#include "L10n.h"

DropzoneProcessingFeedback::DropzoneProcessingFeedback(
    BorderWorkflowModel& model, PanelState& panel, QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_panel(panel)
    , m_showOverlay(this)
{
    connect(&m_model.batchQueue(), &BatchQueue::isProcessingChanged, this,
        &DropzoneProcessingFeedback::processingChanged);
    connect(&m_model.batchQueue(), &BatchQueue::processingCompletionPulseChanged, this,
        &DropzoneProcessingFeedback::completionPulseChanged);
    connect(&m_model, &BorderWorkflowModel::statusTextChanged, this,
        &DropzoneProcessingFeedback::statusTextChanged);
}

void DropzoneProcessingFeedback::updateDropzoneProcessingOverlay(bool processing)
{
    m_showOverlay.cancel();
    if (!processing) {
        m_panel.setFlag(PanelState::Flag::showDropzoneProcessingOverlay, false);
        return;
    }
    m_panel.setFlag(PanelState::Flag::showDropzoneProcessingOverlay, false);
    // Decided now, not when the step runs: a run that ended meanwhile has hidden the card through
    // the same path and cancelled this step.
    const bool wasProcessing = m_model.batchQueue().isProcessing();
    m_showOverlay.schedule(overlayDelaySeconds, [this, wasProcessing] {
        if (wasProcessing)
            m_panel.setFlag(PanelState::Flag::showDropzoneProcessingOverlay, true);
    });
}

bool DropzoneProcessingFeedback::handleImmediateDrop(const QMimeData* data)
{
    // The leading :: picks the free function; without it the name would resolve to this
    // one-argument method and not compile.
    return ::handleImmediateDrop(m_model, m_panel, data);
}

void DropzoneProcessingFeedback::armCompletionFlash()
{
    m_panel.armedDropCompletionPulse = m_model.batchQueue().processingCompletionPulse();
}

void DropzoneProcessingFeedback::triggerDropzoneCompletionFlash()
{
    // If a second completion comes 0.1 seconds after the first, the first reset still clears the
    // flag at 0.22 seconds.
    m_panel.setFlag(PanelState::Flag::dropzoneCompletionFlash, true);
    // Not replacing an earlier reset: two completions in quick succession read as one flash.
    Clock::shared().schedule(seconds(flashHoldSeconds), this,
        [this] { m_panel.setFlag(PanelState::Flag::dropzoneCompletionFlash, false); });
}

void DropzoneProcessingFeedback::processingChanged(bool processing)
{
    updateDropzoneProcessingOverlay(processing);
    // The run ended without completing a batch (stopped, nothing usable): nothing to flash for.
    auto& armed = m_panel.armedDropCompletionPulse;
    // The pulse has to rise before the stop is reported. Armed at 4 with the pulse still 4, the
    // flash is disarmed; at 5 it stays armed for completionPulseChanged.
    if (!processing && armed && *armed >= m_model.batchQueue().processingCompletionPulse())
        armed.reset();
}

void DropzoneProcessingFeedback::completionPulseChanged(int pulse)
{
    auto& armed = m_panel.armedDropCompletionPulse;
    if (armed && *armed < pulse) {
        armed.reset();
        triggerDropzoneCompletionFlash();
    }
}

void DropzoneProcessingFeedback::statusTextChanged(const QString& text)
{
    auto& armed = m_panel.armedDropCompletionPulse;
    if (!armed || m_model.batchQueue().isProcessing())
        return;
    // The comparison is on translated text, so it matches only a status written in the language
    // now in use.
    if (text == L10n::t(L10nKey::statusCancelled) || text == L10n::t(L10nKey::statusNoFiles)
        || text == L10n::t(L10nKey::statusNoSupportedImages))
        armed.reset();
}
