#include "PanelActions.h"

#include "AppSettings.h"
#include "BorderWorkflowModel.h"
#include "Clock.h"
#include "LivePreview.h"
#include "NotificationHub.h"
#include "NotificationNames.h"
#include "OutputActions.h"
#include "PanelHeightPublisher.h"
#include "PanelState.h"

#include <QStringList>

using Flag = PanelState::Flag;

namespace {

// The steps of the switch between one and two frames, in seconds from the request.
constexpr double secondRowAppearsAt = 0.08;
constexpr double swapControlAppearsAt = 0.18;
constexpr double renderAfterTurningOnAt = 0.24;
constexpr double settingOffAt = 0.14;
constexpr double renderAfterTurningOffAt = 0.22;

} // namespace

PanelActions::PanelActions(
    BorderWorkflowModel& model, PanelState& panel, PanelHeightPublisher& heights, QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_panel(panel)
    , m_heights(heights)
{
    // Every write of the setting reports, also one that keeps its value.
    connect(&m_model.settings(), &AppSettings::doubleBorderEnabledChanged, this,
        [this] { m_frameModeSettingOff.cancel(); });
}

bool PanelActions::isAnyCompactDropdownPresented() const
{
    return m_panel.isAnyCompactPopoverOpen();
}

QString PanelActions::compactDropdownPresentationKey() const
{
    const auto part = [this](PanelState::Dropdown which, const char* name) {
        return m_panel.isDropdownOpen(which) ? QString::fromLatin1(name) : QString();
    };
    return QStringList {part(PanelState::Dropdown::format, "format"),
        part(PanelState::Dropdown::aura, "aura"), part(PanelState::Dropdown::blackAndWhite, "bw")}
        .join(QLatin1Char('|'));
}

void PanelActions::closeCompactDropdowns()
{
    m_panel.setOpenDropdown(std::nullopt);
}

void PanelActions::closeAuraDropdown()
{
    m_panel.closeDropdown(PanelState::Dropdown::aura);
}

std::optional<QString> PanelActions::currentCompactPopoverRestoreID() const
{
    if (m_panel.isDropdownOpen(PanelState::Dropdown::blackAndWhite))
        return blackAndWhiteRestoreID;
    if (m_panel.isDropdownOpen(PanelState::Dropdown::format))
        return formatRestoreID;
    return std::nullopt;
}

void PanelActions::restoreCompactPopoverIfNeeded(double afterSeconds)
{
    const std::optional<QString> id = m_panel.presentation().pendingCompactPopoverRestoreID();
    if (!id)
        return;
    // Taken at once: a request that cannot be honoured when it fires must not come back later.
    m_panel.presentation().setPendingCompactPopoverRestoreID(std::nullopt);
    Clock::shared().schedule(seconds(afterSeconds), this, [this, id = *id] {
        if (m_panel.flag(Flag::showPreferences) || isAnyCompactDropdownPresented())
            return;
        if (id == formatRestoreID)
            m_panel.setOpenDropdown(PanelState::Dropdown::format);
        else if (id == blackAndWhiteRestoreID)
            m_panel.setOpenDropdown(PanelState::Dropdown::blackAndWhite);
    });
}

void PanelActions::setDoubleBorderEnabledFromUI(bool on)
{
    AppSettings& settings = m_model.settings();
    if (on == settings.doubleBorderEnabled() || m_panel.flag(Flag::isFrameModeTransitionAnimating))
        return;
    Clock& clock = Clock::shared();
    m_panel.suppressHeightPublishUntil = clock.now() + seconds(frameModeHeightSuppressionSeconds);
    // The section's height is taken before the setting changes it, and is in place before the flag
    // turns so a view that follows the flag sees it.
    m_panel.frozenIOSectionHeight = m_heights.previewContainerHeight();
    m_panel.setFlag(Flag::isFrameModeTransitionAnimating, true);

    // The setting is written directly, not through the model's look edit: that would render at once,
    // in the middle of the rows' motion. The render is asked for once the rows have settled.
    if (on) {
        m_panel.setFlag(Flag::isDoubleBorderSecondaryVisible, false);
        m_panel.setFlag(Flag::isDoubleBorderSwapControlVisible, false);
        settings.setDoubleBorderEnabled(true);
        clock.schedule(seconds(secondRowAppearsAt), this,
            [this] { m_panel.setFlag(Flag::isDoubleBorderSecondaryVisible, true); });
        clock.schedule(seconds(swapControlAppearsAt), this,
            [this] { m_panel.setFlag(Flag::isDoubleBorderSwapControlVisible, true); });
        clock.schedule(seconds(renderAfterTurningOnAt), this,
            [this] { m_model.livePreview().schedulePreviewRefresh(false); });
    } else {
        m_panel.setFlag(Flag::isDoubleBorderSwapControlVisible, false);
        m_panel.setFlag(Flag::isDoubleBorderSecondaryVisible, false);
        m_frameModeSettingOff.schedule(
            settingOffAt, [this] { m_model.settings().setDoubleBorderEnabled(false); });
        clock.schedule(seconds(renderAfterTurningOffAt), this,
            [this] { m_model.livePreview().schedulePreviewRefresh(false); });
    }
    clock.schedule(seconds(frameModeTransitionSeconds), this, [this] { finishFrameModeTransition(); });
}

void PanelActions::finishFrameModeTransition()
{
    // Forced, because unforced posts are still held back; the popover must take the new height now.
    if (!m_model.settings().detachedWindowMode())
        m_heights.publishPreferredHeightIfNeeded(true);
    m_panel.frozenIOSectionHeight.reset();
    // A frame mode set by something else during the switch shows once the switch is over.
    showSecondFrameRows(m_model.settings().doubleBorderEnabled());
    m_panel.setFlag(Flag::isFrameModeTransitionAnimating, false);
}

void PanelActions::showSecondFrameRows(bool on)
{
    m_panel.setFlag(Flag::isDoubleBorderSecondaryVisible, on);
    m_panel.setFlag(Flag::isDoubleBorderSwapControlVisible, on);
}

void PanelActions::toggleShadowEnabledFromUI(bool on)
{
    // The card grows or shrinks in steps in the popover: post its height once, after it settled.
    if (!m_model.settings().detachedWindowMode())
        m_panel.suppressHeightPublishUntil = Clock::shared().now() + seconds(shadowHeightSuppressionSeconds);
    m_model.editLook(LookEdit::full, [on](AppSettings& s) { s.setShadowEnabled(on); });
}

void PanelActions::openQuickLookPreview(bool toggle)
{
    if (m_model.livePreview().previewBorderedImage().isNull())
        return;
    m_panel.presentation().setPendingCompactPopoverRestoreID(currentCompactPopoverRestoreID());
    m_model.outputActions().quickLookCurrentPreviewImage(toggle);
}

void PanelActions::updateReviewPromptAutoCloseSuspension(bool isVisible)
{
    // The detached window never closes by itself.
    if (m_model.settings().detachedWindowMode())
        return;
    const bool held = m_panel.flag(Flag::isReviewPromptAutoCloseSuspended);
    // The tray controller counts holds, so each is posted once and released once.
    if (isVisible && !held) {
        NotificationHub::shared().post(QString::fromLatin1(Notifications::suspendPopoverAutoClose));
        m_panel.setFlag(Flag::isReviewPromptAutoCloseSuspended, true);
    } else if (!isVisible && held) {
        NotificationHub::shared().post(QString::fromLatin1(Notifications::resumePopoverAutoClose));
        m_panel.setFlag(Flag::isReviewPromptAutoCloseSuspended, false);
    }
}

void PanelActions::presentShortcutCheatSheet()
{
    closeCompactDropdowns();
    m_panel.setFlag(Flag::isShortcutCheatSheetVisible, true);
}

void PanelActions::dismissShortcutCheatSheet()
{
    m_panel.setFlag(Flag::isShortcutCheatSheetVisible, false);
}
