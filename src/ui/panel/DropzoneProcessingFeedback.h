#pragma once
// When the immediate drop zone shows its progress card and when it flashes green: the card waits a
// moment after processing starts, so a quick run never shows it, and the flash plays once for a run
// that a drop on the zone started from idle and that completed a batch. The state lives in the
// panel's state; this object holds only the pending steps and installs the model's change handlers
// that drive them.

#include "BorderWorkflowModel.h"
#include "PanelState.h"
#include "ScheduledStep.h"

#include <QObject>

class QMimeData;

class DropzoneProcessingFeedback : public QObject
{
    Q_OBJECT
public:
    static constexpr double overlayDelaySeconds = 0.75;
    static constexpr double overlayFadeInSeconds = 0.16;
    static constexpr double overlayFadeOutSeconds = 0.12;
    static constexpr double flashHoldSeconds = 0.22;
    static constexpr double flashFadeInSeconds = 0.1;
    static constexpr double flashFadeOutSeconds = 0.2;

    DropzoneProcessingFeedback(BorderWorkflowModel& model, PanelState& panel, QObject* parent = nullptr);

    // Processing started: hide the card and show it after the delay, restarting the delay each
    // time. Stopped: hide it, dropping a pending showing.
    void updateDropzoneProcessingOverlay(bool processing);
    // The immediate drop zone's drop: hands the items to the model and arms the flash when the drop
    // started a run from idle. Returns whether the model took the drop.
    bool handleImmediateDrop(const QMimeData* data);
    // Arms the flash for the run about to start; for a choice of files on the idle drop zone.
    void armCompletionFlash();
    void triggerDropzoneCompletionFlash();

private:
    void processingChanged(bool processing);
    void completionPulseChanged(int pulse);
    void statusTextChanged(const QString& text);

    BorderWorkflowModel& m_model;
    PanelState& m_panel;
    ScheduledStep m_showOverlay;
};
