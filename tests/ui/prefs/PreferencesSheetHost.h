#pragma once
// A stand-in for the panel under the preferences sheet: a window of the panel's width, the panel
// state whose flag presents the sheet, and the sheet over the whole window.

#include "PanelState.h"
#include "PreferencesOverlayView.h"

#include <QWidget>

#include <memory>

class BorderWorkflowModel;

class PreferencesSheetHost
{
public:
    // The sheet is made presented and shown, as the panel opens it.
    explicit PreferencesSheetHost(BorderWorkflowModel& model);

    PreferencesOverlayView& sheet() { return *m_sheet; }
    PanelState& panel() { return m_panel; }
    QWidget& window() { return *m_window; }

    // The sheet's control of that object name; fails the test through a null when there is none.
    template <typename T>
    T* control(const char* name) const
    {
        return m_sheet->findChild<T*>(QString::fromLatin1(name));
    }
    // Whether `widget` would be on screen while the sheet is: shown itself and by all its parents.
    static bool isShown(const QWidget* widget);

private:
    PanelState m_panel;
    std::unique_ptr<QWidget> m_window;
    PreferencesOverlayView* m_sheet;
};
