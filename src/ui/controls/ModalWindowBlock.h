#pragma once
// Whether a modal dialog (an open dialog for images or folders, an alert) stands in front of a
// widget's window, so that what the pointer cannot reach there is out of assistive technology's
// reach too. Main thread.

class QWidget;

namespace ModalWindowBlock {
// A shown modal window other than the widget's own takes the input of the widget's window: one
// modal to the application blocks every other window, one modal to its window blocks the windows
// it stands on. False without a widget.
bool isBlockedByModalWindow(const QWidget* widget);
// What a click cannot reach: a widget not on screen (a closed dropdown's chip, a hidden sheet or
// editor) or one behind a modal window. True without a widget.
bool isOutOfReach(const QWidget* widget);
} // namespace ModalWindowBlock
