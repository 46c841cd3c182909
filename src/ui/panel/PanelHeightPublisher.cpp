/*
 * Turns the panel's settings, measured content and screen height into one bounded window height,
 * and derives the preview sizes from it. The functions in PanelSizes are pure arithmetic on a
 * PanelSizeInputs; the class gathers those inputs afresh for each call and hands them over.
 * Publishing compares the result with the last height kept in PanelState and notifies the shell
 * only when it differs enough. PanelState also holds the suppression deadline and the time of the
 * last unforced post, so other code that sets them steers what is posted here.
 */
#include "PanelHeightPublisher.h"

#include "AppSettings.h"
#include "L10n.h"
#include "LivePreview.h"
#include "NotificationHub.h"
#include "NotificationNames.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace PanelSizes {

double boundedWindowHeight(const PanelSizeInputs& in)
{
    double base = in.measuredContentHeight;
    if (!in.detachedWindowMode) {
        // A framed preview keeps the popover at its remembered size, so arriving previews do not
        // resize it.
        base
            = in.hasBorderedPreview ? in.popoverHeight : std::max(in.measuredContentHeight, in.popoverHeight);
        base = std::max(base, minimumPopoverHeight);
    }
    // The screen's share is applied last and beats the minimum: on a 600 high screen the popover
    // gets 540, not 560.
    return std::min(base, screenShare * in.screenVisibleHeight);
}

double maxPreviewHeightThatFits(const PanelSizeInputs& in, bool doubleBorderEnabled)
{
    const double reserve = in.detachedWindowMode && !doubleBorderEnabled ? 410 : 490;
    // Both terms bottom out at 140, so a small window still gets a preview: a 600 high popover
    // leaves 600 - 490 = 110 and yields 140.
    return std::min(std::max(in.screenVisibleHeight - reserve, 140.0),
        std::max(boundedWindowHeight(in) - reserve, 140.0));
}

double previewContainerHeight(
    const PanelSizeInputs& in, bool doubleBorderEnabled, bool shadowEnabled, bool cornersEnabled)
{
    double height = boundedWindowHeight(in) < 760 ? 240 : 300;
    if (shadowEnabled)
        height -= 78;
    if (cornersEnabled)
        height -= 20;
    // The fitting limit wins over the floor of 170. In a 600 high popover with shadow and corners,
    // 240 - 78 - 20 = 142 is raised to 170, then cut to 140.
    return std::min(std::max(height, 170.0), maxPreviewHeightThatFits(in, doubleBorderEnabled));
}

QString cropSharpnessScalePercentText(double zoom)
{
    // Zoom below 1 or not finite counts as no zoom and gives 100%. A zoom of 3 gives 33%; 250
    // rounds to 0 and is lifted to 1%.
    const double z = std::isfinite(zoom) ? std::max(zoom, 1.0) : 1.0;
    const long long percent = std::clamp(std::llround(100.0 / z), 1LL, 100LL);
    return QString::number(percent) + QLatin1Char('%');
}

} // namespace PanelSizes

PanelHeightPublisher::PanelHeightPublisher(
    BorderWorkflowModel& model, PanelState& panel, ScreenHeight screenHeight)
    : m_model(model)
    , m_panel(panel)
    , m_screenHeight(
          screenHeight ? std::move(screenHeight) : &PanelHeightPublisher::activeScreenVisibleHeight)
{
}

PanelSizeInputs PanelHeightPublisher::inputs() const
{
    const AppSettings& s = m_model.settings();
    return {s.detachedWindowMode(), m_panel.measure(PanelState::Measure::measuredContentHeight),
        s.popoverHeight(), !m_model.livePreview().previewBorderedImage().isNull(), m_screenHeight()};
}

void PanelHeightPublisher::publishPreferredHeightIfNeeded(bool force)
{
    // A post held back below is dropped, not queued; a later call has to ask again.
    const PanelSizeInputs in = inputs();
    // The detached window sizes itself; the shell has nothing to resize.
    if (in.detachedWindowMode)
        return;
    const double h = std::round(PanelSizes::boundedWindowHeight(in));
    const double last = m_panel.measure(PanelState::Measure::lastPublishedHeight);
    if (force) {
        if (std::abs(last - h) < forcedChangeThreshold)
            return;
    } else {
        // An open dropdown is anchored to the panel; resizing under it would move it away.
        if (m_panel.isDropdownOpen(PanelState::Dropdown::format)
            || m_panel.isDropdownOpen(PanelState::Dropdown::blackAndWhite))
            return;
        if (in.hasBorderedPreview)
            return;
        const Clock::TimePoint now = Clock::shared().now();
        if (now < m_panel.suppressHeightPublishUntil)
            return;
        if (std::abs(last - h) < unforcedChangeThreshold)
            return;
        // The distant past marks that no unforced post was made yet, so the first one skips the
        // interval.
        if (m_panel.lastHeightPublishAt != Clock::distantPast()
            && now - m_panel.lastHeightPublishAt < seconds(unforcedMinimumInterval))
            return;
        // Forced posts leave this time alone and so do not delay the next unforced one.
        m_panel.lastHeightPublishAt = now;
    }
    m_panel.setMeasure(PanelState::Measure::lastPublishedHeight, h);
    NotificationHub::shared().post(
        QString::fromLatin1(Notifications::menuPreferredHeightDidChange), {{QStringLiteral("height"), h}});
}

double PanelHeightPublisher::maxPreviewHeightThatFits() const
{
    return PanelSizes::maxPreviewHeightThatFits(inputs(), m_model.settings().doubleBorderEnabled());
}

double PanelHeightPublisher::previewContainerHeight() const
{
    const AppSettings& s = m_model.settings();
    // Rounded and beveled corners count as one, so their 20 is taken off only once.
    return PanelSizes::previewContainerHeight(inputs(), s.doubleBorderEnabled(), s.shadowEnabled(),
        s.roundedCornersEnabled() || s.beveledCornersEnabled());
}

QString PanelHeightPublisher::previewCropSharpnessScalePercentText(double draftZoom) const
{
    return PanelSizes::cropSharpnessScalePercentText(draftZoom);
}

QString PanelHeightPublisher::previewCropSharpnessHintText(double draftZoom) const
{
    const AppSettings& s = m_model.settings();
    if (!s.preserveSharpnessOnCrop())
        return L10n::t(L10nKey::cropSharpnessHintOff);
    return L10n::tf(
        s.outputMaxLongEdge() > 0 ? L10nKey::cropSharpnessHintWithLimitFmt : L10nKey::cropSharpnessHintFmt,
        previewCropSharpnessScalePercentText(draftZoom));
}

double PanelHeightPublisher::activeScreenVisibleHeight()
{
    QScreen* screen = nullptr;
    if (QWidget* active = QApplication::activeWindow())
        screen = active->screen();
    // There is no active window while another application has the focus.
    if (!screen)
        screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().height() : PanelSizes::unknownScreenHeight;
}
