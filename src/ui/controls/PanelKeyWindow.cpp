#include "PanelKeyWindow.h"

#include "PanelWindowMarks.h"

#include <QWidget>

namespace PanelKeyWindow {

void markAsPanelPart(QWidget* window)
{
    if (window)
        window->setProperty(PanelWindowMarks::panelPartProperty, true);
}

bool isPanelsOwn(const QWidget* window)
{
    if (!window)
        return true;
    // The top-level widget: a key is routed by the window it entered, and a child holds no marks.
    const QWidget* top = window->window();
    return top->property(PanelWindowMarks::panelWindowProperty).toBool()
        || top->property(PanelWindowMarks::panelPartProperty).toBool();
}

} // namespace PanelKeyWindow
