#include "FilePanelVisibility.h"

#include <QApplication>
#include <QFileDialog>

bool FilePanelVisibility::hasVisibleFilePanel()
{
    // Every window counts, a dialog parented to the panel as much as a free one; a native dialog
    // keeps its QFileDialog visible while the desktop's own dialog is up.
    const auto windows = QApplication::topLevelWidgets();
    for (const QWidget* window : windows) {
        if (window->isVisible() && qobject_cast<const QFileDialog*>(window))
            return true;
    }
    return false;
}
