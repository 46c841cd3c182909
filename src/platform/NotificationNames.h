#pragma once
// The names of the application's notifications, exactly as posted.

namespace Notifications {
// From the panel to the tray controller; user info "height".
inline constexpr char menuPreferredHeightDidChange[] = "menuPreferredHeightDidChange";
inline constexpr char colorPanelDidOpen[] = "colorPanelDidOpen";
// From the model, the editor window and the panels to the tray controller.
inline constexpr char requestOpenPopover[] = "requestOpenPopover";
inline constexpr char requestClosePopover[] = "requestClosePopover";
inline constexpr char requestReopenPopover[] = "requestReopenPopover";
inline constexpr char requestRealignPopover[] = "requestRealignPopover";
// Counted: every suspension is matched by one resumption.
inline constexpr char suspendPopoverAutoClose[] = "suspendPopoverAutoClose";
inline constexpr char resumePopoverAutoClose[] = "resumePopoverAutoClose";
// From the tray controller's keys and menu to the panel.
inline constexpr char requestOpenPreferences[] = "requestOpenPreferences";
inline constexpr char requestClosePreferences[] = "requestClosePreferences";
inline constexpr char requestOpenAbout[] = "requestOpenAbout";
inline constexpr char requestOpenShortcutCheatSheet[] = "requestOpenShortcutCheatSheet";
inline constexpr char requestCloseShortcutCheatSheet[] = "requestCloseShortcutCheatSheet";
inline constexpr char requestCloseCompactDropdowns[] = "requestCloseCompactDropdowns";
inline constexpr char requestCancelPreviewCropEdit[] = "requestCancelPreviewCropEdit";
inline constexpr char requestCancelPreviewImageEdit[] = "requestCancelPreviewImageEdit";
inline constexpr char requestTogglePreviewImageEditPreviewStyle[]
    = "requestTogglePreviewImageEditPreviewStyle";
inline constexpr char requestTogglePreviewImageEditCompare[] = "requestTogglePreviewImageEditCompare";
inline constexpr char requestTogglePreviewImageEditFullscreen[] = "requestTogglePreviewImageEditFullscreen";
inline constexpr char requestTogglePreviewImageEditZoom[] = "requestTogglePreviewImageEditZoom";
inline constexpr char requestAnimatedBorderSwap[] = "requestAnimatedBorderSwap";
} // namespace Notifications
