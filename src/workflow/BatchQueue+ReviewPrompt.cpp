// When to ask for a review, and the two answers, Later and Never. The decision lives in the settings,
// so a prompt that became due stays due across launches until it is answered.

#include "AppSettings.h"
#include "BatchQueue.h"
#include "BorderWorkflowModel.h"

#include <algorithm>
#include <limits>

namespace {
void setState(std::optional<ReviewPromptState>& member, const std::optional<ReviewPromptState>& state,
    BatchQueue* queue)
{
    member = state;
    Q_EMIT queue->reviewPromptStateChanged(member);
}
} // namespace

void BatchQueue::queueReviewPromptIfNeeded()
{
    AppSettings& s = m_model.settings();
    if (s.reviewPromptDisabled() || s.reviewPromptPendingThreshold())
        return; // an unanswered prompt keeps its threshold, whatever more is processed
    const int threshold = s.reviewPromptNextThreshold();
    if (s.totalProcessedCount() < threshold)
        return;
    s.setReviewPromptPendingThreshold(threshold);
    if (!m_reviewPromptState)
        setState(m_reviewPromptState, ReviewPromptState {threshold}, this);
}

void BatchQueue::presentPendingReviewPromptIfNeeded()
{
    AppSettings& s = m_model.settings();
    if (s.reviewPromptDisabled()) {
        setState(m_reviewPromptState, std::nullopt, this);
        s.setReviewPromptPendingThreshold(std::nullopt);
        s.setReviewPromptForceOnNextLaunch(false);
        return;
    }
    if (s.reviewPromptForceOnNextLaunch()) {
        s.setReviewPromptForceOnNextLaunch(false);
        setState(m_reviewPromptState, ReviewPromptState {std::max(s.reviewPromptNextThreshold(), 100)}, this);
        return;
    }
    if (const std::optional<int> pending = s.reviewPromptPendingThreshold(); pending && *pending >= 1)
        setState(m_reviewPromptState, ReviewPromptState {*pending}, this);
}

void BatchQueue::postponeReviewPrompt()
{
    AppSettings& s = m_model.settings();
    qint64 base = s.reviewPromptNextThreshold();
    if (m_reviewPromptState)
        base = m_reviewPromptState->threshold;
    else if (const std::optional<int> pending = s.reviewPromptPendingThreshold(); pending && *pending >= 1)
        base = *pending;
    const qint64 count = s.totalProcessedCount();
    s.setReviewPromptPendingThreshold(std::nullopt);
    const qint64 next = nextDeferredReviewPromptThreshold(base, count);
    s.setReviewPromptNextThreshold(int(std::min<qint64>(next, std::numeric_limits<int>::max())));
    s.setReviewPromptForceOnNextLaunch(false);
    setState(m_reviewPromptState, std::nullopt, this);
}

void BatchQueue::disableReviewPrompt()
{
    AppSettings& s = m_model.settings();
    s.setReviewPromptDisabled(true);
    s.setReviewPromptPendingThreshold(std::nullopt);
    s.setReviewPromptForceOnNextLaunch(false);
    setState(m_reviewPromptState, std::nullopt, this);
}

qint64 BatchQueue::nextDeferredReviewPromptThreshold(qint64 from, qint64 currentCount)
{
    const qint64 m = std::max(from, currentCount);
    // The first threshold of the schedule strictly above m.
    qint64 candidate = 0;
    if (m < 100)
        candidate = 100;
    else if (m < 200)
        candidate = 200;
    else if (m < 350)
        candidate = 350;
    else if (m < 500)
        candidate = 500;
    else
        candidate = 500 + 150 * ((m - 499 + 149) / 150);
    if (candidate - currentCount > 25)
        return candidate;
    // Too close to ask again so soon: skip one threshold.
    switch (candidate) {
    case 100:
        return 200;
    case 200:
        return 350;
    case 350:
        return 500;
    default:
        return candidate + 150;
    }
}
