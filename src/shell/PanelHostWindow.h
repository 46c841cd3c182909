#pragma once
// Which window the model's dialogs hang on: the panel's window while it is shown, as a sheet would,
// else the active window. Main thread.

class QWidget;

namespace PanelHostWindow {
// The first visible top-level widget whose PanelWindowMarks::panelWindowProperty is true, or none.
QWidget* visiblePopoverWindow();
// The visible panel window, else the application's active window; none when there is neither.
QWidget* forDialogs();
} // namespace PanelHostWindow
