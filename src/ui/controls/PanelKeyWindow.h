#pragma once
// Whose a key press is: the panel's, when it arrives in one of the panel's own windows, or the
// window's it arrived in. An alert, a colour, print, open or save dialog, a completion list or a
// context menu takes its keys for itself, as typed text or as its buttons' keys, and the shell's and
// the panel's single keys stand back there. Main thread.

class QWidget;

namespace PanelKeyWindow {
// Marks `window` as a part of the panel: a popup or window that the panel opens over or beside its
// own window and whose keys are the panel's.
void markAsPanelPart(QWidget* window);
// True for a panel window, for a window marked as a part of the panel, and for a key that reached
// no widget's window (nothing else claims it); false for every other window.
bool isPanelsOwn(const QWidget* window);
} // namespace PanelKeyWindow
