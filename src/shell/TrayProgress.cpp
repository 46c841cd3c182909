// The tray icon while files are processed: a spinner, then dots and a bar once the count is known,
// a yellow flash when a run ends, the tooltip with the counts, the time left and the last status
// message, the launcher entry's bar in the detached-window mode, and releasing the model's memory
// once everything is idle.

#include "TrayProgress.h"

#include "AppSettings.h"
#include "BatchQueue.h"
#include "BorderWorkflowModel.h"
#include "Clock.h"
#include "L10n.h"
#include "LauncherEntry.h"
#include "LivePreview.h"
#include "ProcessingEstimate.h"
#include "StatusIconPainter.h"

#include <QIcon>

#include <algorithm>
#include <cmath>

namespace {

constexpr Clock::Duration spinnerPeriod = std::chrono::milliseconds(100);
// Short runs finish before the icon starts to move, so they do not make it flicker.
constexpr Clock::Duration indicatorDelay = std::chrono::milliseconds(750);
constexpr Clock::Duration flashDuration = std::chrono::milliseconds(250);
constexpr Clock::Duration idleTrimDelay = std::chrono::seconds(12);

} // namespace

TrayProgress::TrayProgress(BorderWorkflowModel& model, QObject* parent)
    : QObject(parent)
    , m_model(model)
{
}

void TrayProgress::setProgressHooks(ProgressHooks hooks)
{
    m_progressHooks = std::move(hooks);
    if (m_progressBindingsConnected) {
        applyStatusIcon();
        updateTooltip();
    }
}

void TrayProgress::connectProgressBindings()
{
    if (m_progressBindingsConnected)
        return;
    m_progressBindingsConnected = true;

    AppSettings& settings = m_model.settings();
    connect(&m_model.batchQueue(), &BatchQueue::processingCompletionPulseChanged, this, [this] {
        flashStatusIcon();
        updateTooltip();
    });
    connect(&m_model.batchQueue(), &BatchQueue::isProcessingChanged, this,
        [this](bool processing) { handleProcessingChanged(processing); });
    connect(&m_model.batchQueue(), &BatchQueue::processingDoneChanged, this, [this] { updateTooltip(); });
    connect(&m_model.batchQueue(), &BatchQueue::processingTotalChanged, this, [this] { updateTooltip(); });
    connect(&m_model, &BorderWorkflowModel::statusTextChanged, this, [this] { updateTooltip(); });
    connect(&settings, &AppSettings::totalProcessedCountChanged, this, [this] { updateTooltip(); });
    connect(&settings, &AppSettings::preferredLanguageCodeChanged, this, [this] { updateTooltip(); });
    // The ink follows the desktop panel behind the tray, not the panel's own appearance choice.
    connect(&settings, &AppSettings::observedSystemColorSchemeChanged, this, [this] { applyStatusIcon(); });

    // The current state counts as the first value: at rest this stops the spinner, arms the idle
    // trim and shows the total in the tooltip.
    handleProcessingChanged(m_model.batchQueue().isProcessing());
}

void TrayProgress::handleProcessingChanged(bool processing)
{
    if (processing) {
        cancelIdleTrim();
        startSpinner();
    } else {
        stopSpinner();
        if (m_progressHooks.isDetachedWindowVisible && m_progressHooks.isDetachedWindowVisible())
            scheduleIdleTrim(false);
        else
            scheduleIdleTrim(!(m_progressHooks.isPopoverShown && m_progressHooks.isPopoverShown()));
    }
    updateTooltip();
}

QIcon TrayProgress::makeStatusTemplateIcon() const
{
    const QColor ink = StatusIconPainter::inkColor(m_model.settings().observedSystemColorScheme());
    return StatusIconPainter::icon([ink](int size) { return StatusIconPainter::restImage(size, ink); });
}

QIcon TrayProgress::makeProgressIcon(double progress, int spinnerFrame) const
{
    const QColor ink = StatusIconPainter::inkColor(m_model.settings().observedSystemColorScheme());
    return StatusIconPainter::icon(
        [=](int size) { return StatusIconPainter::progressImage(progress, spinnerFrame, size, ink); });
}

void TrayProgress::applyStatusIcon()
{
    if (!m_progressHooks.setStatusIcon)
        return;
    if (m_statusIconFlashes == 0) {
        m_progressHooks.setStatusIcon(
            m_shownProgress ? makeProgressIcon(*m_shownProgress, m_spinnerFrame) : makeStatusTemplateIcon());
        return;
    }
    const QColor ink = StatusIconPainter::inkColor(m_model.settings().observedSystemColorScheme());
    const std::optional<double> progress = m_shownProgress;
    const int frame = m_spinnerFrame;
    m_progressHooks.setStatusIcon(StatusIconPainter::icon([=](int size) {
        const QImage picture = progress ? StatusIconPainter::progressImage(*progress, frame, size, ink)
                                        : StatusIconPainter::restImage(size, ink);
        return StatusIconPainter::tinted(picture, StatusIconPainter::flashColor());
    }));
}

void TrayProgress::flashStatusIcon()
{
    if (!m_progressHooks.setStatusIcon)
        return;
    // Counted, so that a second flash inside the first one's time keeps the icon yellow to its own end.
    ++m_statusIconFlashes;
    applyStatusIcon();
    Clock::shared().schedule(flashDuration, this, [this] {
        m_statusIconFlashes = std::max(0, m_statusIconFlashes - 1);
        applyStatusIcon();
    });
}

void TrayProgress::startSpinner()
{
    if (m_spinnerTimer)
        return;
    m_processingStartDate = Clock::shared().now();
    m_showingIndicator = false;
    m_spinnerFrame = 0;
    m_spinnerTimer = Clock::shared().schedule(spinnerPeriod, this, [this] { spinnerTick(); });
}

void TrayProgress::spinnerTick()
{
    // The clock runs a task once: the next frame is booked before this one is drawn.
    m_spinnerTimer = Clock::shared().schedule(spinnerPeriod, this, [this] { spinnerTick(); });
    if (!m_showingIndicator) {
        if (!m_processingStartDate || Clock::shared().now() - *m_processingStartDate < indicatorDelay)
            return;
        m_showingIndicator = true;
    }
    m_spinnerFrame = (m_spinnerFrame + 1) % 8;
    updateProcessingIcon();
}

void TrayProgress::updateProcessingIcon()
{
    const int done = m_model.batchQueue().processingDone();
    const int total = m_model.batchQueue().processingTotal();
    m_shownProgress = total < 1 ? -1.0 : std::min(double(done) / double(total), 1.0);
    applyStatusIcon();
    updateDockTileProgress(done, total);
}

void TrayProgress::stopSpinner()
{
    if (m_spinnerTimer)
        Clock::shared().cancel(*m_spinnerTimer);
    m_spinnerTimer.reset();
    m_processingStartDate.reset();
    m_showingIndicator = false;
    m_shownProgress.reset();
    applyStatusIcon();
    clearDockTileProgress();
}

std::optional<QString> TrayProgress::estimatedRemainingText(int done, int total) const
{
    return ProcessingEstimate::estimatedRemainingText(
        done, total, m_processingStartDate, Clock::shared().now());
}

QString TrayProgress::formatDuration(double seconds)
{
    return ProcessingEstimate::formatEtaDuration(seconds);
}

void TrayProgress::updateTooltip()
{
    if (!m_progressHooks.setStatusToolTip)
        return;
    const int done = m_model.batchQueue().processingDone();
    const int total = m_model.batchQueue().processingTotal();
    QString text;
    if (m_model.batchQueue().isProcessing() && total > 0) {
        const std::optional<QString> remaining = estimatedRemainingText(done, total);
        text = remaining ? L10n::tf(L10nKey::tooltipProcessingEtaFmt, done, total, *remaining)
                         : L10n::tf(L10nKey::tooltipProcessingFmt, done, total);
    } else {
        text = L10n::tf(L10nKey::tooltipTotalFmt, m_model.settings().totalProcessedCount());
        // The last message under the total, for whoever looks at the tray and not at the panel;
        // during a run the counts above say more than the status does.
        if (!m_model.statusIsReady())
            text += QLatin1Char('\n') + m_model.statusText();
    }
    m_progressHooks.setStatusToolTip(text);
}

bool TrayProgress::progressInDetachedWindowMode() const
{
    return m_progressHooks.isDetachedWindowMode ? m_progressHooks.isDetachedWindowMode()
                                                : m_model.settings().detachedWindowMode();
}

bool TrayProgress::progressPanelIsShowing() const
{
    const std::function<bool()>& shown = progressInDetachedWindowMode()
        ? m_progressHooks.isDetachedWindowVisible
        : m_progressHooks.isPopoverShown;
    return shown && shown();
}

void TrayProgress::updateDockTileProgress(int done, int total)
{
    // Only the detached window has a launcher icon of its own to show progress on.
    if (!progressInDetachedWindowMode() || !m_model.batchQueue().isProcessing() || total <= 0
        || !m_showingIndicator) {
        clearDockTileProgress();
        return;
    }
    if (!m_dockTile)
        m_dockTile = new LauncherEntry(this);
    m_dockTile->showProgress(done, total);
}

void TrayProgress::clearDockTileProgress()
{
    if (m_dockTile)
        m_dockTile->clear();
}

void TrayProgress::scheduleIdleTrim(bool dropPreview)
{
    cancelIdleTrim();
    if (m_model.batchQueue().isProcessing())
        return;
    m_idleTrimWorkItem = Clock::shared().schedule(idleTrimDelay, this, [this, dropPreview] {
        m_idleTrimWorkItem.reset();
        if (m_model.batchQueue().isProcessing() || progressPanelIsShowing())
            return;
        m_model.livePreview().releaseIdleMemory(dropPreview);
    });
}

void TrayProgress::cancelIdleTrim()
{
    if (m_idleTrimWorkItem)
        Clock::shared().cancel(*m_idleTrimWorkItem);
    m_idleTrimWorkItem.reset();
}
