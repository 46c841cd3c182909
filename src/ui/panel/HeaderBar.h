#pragma once
// The top strip of the main panel: the application's icon and name, the switches for how the
// panel's window behaves (close on its own, stay on top, detach into a window) and the anchor of
// the About popover. The switches only write settings; the tray controller moves and configures
// the window when they change.

#include "ColorScheme.h"

#include <QWidget>

#include <array>

class AboutSheetView;
class BarLabel;
class BarSwitch;
class BorderWorkflowModel;
class PanelState;
class Theme;
class WindowDragHandleView;

// What the header shows in the current window mode.
struct HeaderArrangement
{
    int topPadding = 8;
    // Room for window buttons the panel draws itself; none where the window manager draws the frame.
    int brandIndent = 0;
    // The switches and the About anchor; the open image editor takes the room.
    bool showsSwitches = true;
    bool showsAutoClose = true;
    bool showsStayOnTop = false;
};

HeaderArrangement headerArrangement(
    bool detachedWindowMode, bool isPreviewImageEditVisible, bool windowManagerDrawsFrame = true);

class HeaderBar : public QWidget
{
    Q_OBJECT
public:
    HeaderBar(BorderWorkflowModel& model, PanelState& panel, QWidget* parent = nullptr);

    BarSwitch* autoCloseSwitch() const { return m_switches[autoClose].toggle; }
    BarSwitch* stayOnTopSwitch() const { return m_switches[stayOnTop].toggle; }
    BarSwitch* detachSwitch() const { return m_switches[detach].toggle; }
    // The application's icon beside the title.
    QWidget* brandIcon() const { return m_icon; }
    BarLabel* title() const { return m_title; }
    // The About sheet while its popover is open, else null.
    AboutSheetView* aboutSheet() const { return m_aboutSheet; }
    QWidget* aboutPopover() const { return m_aboutPopover; }
    // Shows the About popover under its anchor, or nothing while the anchor is hidden.
    void requestAbout();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    enum Which { autoClose, stayOnTop, detach };
    struct SwitchGroup
    {
        QWidget* row = nullptr;
        BarLabel* caption = nullptr;
        BarSwitch* toggle = nullptr;
    };

    void words();
    void arrange();
    void applyColors(const Theme& theme);
    void showSettings();
    void presentAboutIfAsked();
    void buildAboutSheet();
    void closeAbout();

    BorderWorkflowModel& m_model;
    PanelState& m_panel;
    ColorScheme m_colorScheme = ColorScheme::light;
    WindowDragHandleView* m_dragHandle = nullptr;
    QWidget* m_brand = nullptr;
    QWidget* m_icon = nullptr;
    BarLabel* m_title = nullptr;
    QWidget* m_switchGroup = nullptr;
    std::array<SwitchGroup, 3> m_switches;
    QWidget* m_aboutAnchor = nullptr;
    QWidget* m_aboutPopover = nullptr;
    AboutSheetView* m_aboutSheet = nullptr;
};
