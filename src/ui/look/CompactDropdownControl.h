#pragma once
// What the black-and-white and the format dropdowns share: the compact button that opens and closes
// its own dropdown and closes the other, the dropdown shown inline or in a popup window as the
// panel's window asks, the button's measured width in the panel state, and the colours of the
// panel's appearance. Each dropdown builds its own button text and content.

#include "ColorScheme.h"
#include "CompactDropdownButton.h"
#include "LookPanelHooks.h"
#include "PanelState.h"

#include <QWidget>

class BorderWorkflowModel;
class CompactDropdownPresenter;
class QLabel;
class QVBoxLayout;

class CompactDropdownControl : public QWidget
{
    Q_OBJECT
public:
    // The width of every dropdown's panel.
    static constexpr double panelWidth = 286;

    ~CompactDropdownControl() override;

    CompactDropdownButton* button() const { return m_button; }
    // The content of the dropdown, wherever it shows.
    QWidget* panelContent() const { return m_content; }
    CompactDropdownPresenter& presenter() const { return *m_presenter; }
    bool isOpen() const { return m_panel.isDropdownOpen(m_dropdown); }
    // The button's action: closes an open dropdown; else ends text editing in every window, closes
    // the open one and opens this one.
    void toggle();

protected:
    CompactDropdownControl(BorderWorkflowModel& model, PanelState& panel, LookPanelHooks hooks,
        PanelState::Dropdown dropdown, PanelState::Measure widthMeasure,
        CompactDropdownButton::Style buttonStyle, QWidget* parent);
    // Lays out `content` as every dropdown's panel is, 286 points wide, and puts `title` at its
    // head; the rest of the content follows in the returned column.
    static QVBoxLayout* startPanelContent(QWidget* content, QLabel*& title);
    // Called once by the subclass when its content is built.
    void setContent(QWidget* content);
    // From the subclass whenever its colours must be drawn again.
    virtual void applyColors() = 0;
    ColorScheme colorScheme() const { return m_scheme; }
    bool eventFilter(QObject* watched, QEvent* event) override;

    BorderWorkflowModel& m_model;
    PanelState& m_panel;
    const LookPanelHooks m_hooks;

private:
    void follow();

    const PanelState::Dropdown m_dropdown;
    const PanelState::Measure m_widthMeasure;
    CompactDropdownButton* m_button;
    QWidget* m_content = nullptr;
    CompactDropdownPresenter* m_presenter = nullptr;
    ColorScheme m_scheme = ColorScheme::light;
};
