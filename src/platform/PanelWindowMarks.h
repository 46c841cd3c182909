#pragma once
// The dynamic properties by which the application tells its panel's windows from every other window
// it shows: the shell's dialogs hang on a panel window, and only the panel's windows take the
// panel's keys.

namespace PanelWindowMarks {
// Set to true on the windows that host the panel (the popover and the detached window).
inline constexpr char panelWindowProperty[] = "tessalinePanelWindow";
// Set to true on a window the panel opens as a part of itself (its About popup, the detached
// window's dropdown lists, the editor's large window): the panel's keys work there as in the panel.
inline constexpr char panelPartProperty[] = "tessalinePanelPart";
} // namespace PanelWindowMarks
