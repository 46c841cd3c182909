/*
 * Looks the dialogs' parent window up afresh on each call, keeping no pointer that could outlive
 * its widget.
 */
#include "PanelHostWindow.h"

#include "PanelWindowMarks.h"

#include <QApplication>
#include <QWidget>

namespace PanelHostWindow {

QWidget* visiblePopoverWindow()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        // An unset property reads as false, so unmarked windows are passed over.
        if (window->isVisible() && window->property(PanelWindowMarks::panelWindowProperty).toBool())
            return window;
    }
    return nullptr;
}

QWidget* forDialogs()
{
    if (QWidget* panel = visiblePopoverWindow())
        return panel;
    return QApplication::activeWindow();
}

} // namespace PanelHostWindow
