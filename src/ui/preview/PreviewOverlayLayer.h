#pragma once
// The base of the preview's overlays: a transparent layer whose content shows or goes as its
// overlay's rule says. While shown it keeps its panel flag true as long as the pointer is over it,
// so the overlay stays when the pointer moves onto it from the preview; hidden, it takes neither
// the pointer nor clicks. Clicks on its empty parts fall through to the preview under it.

#include "PanelState.h"

#include <QWidget>

class PreviewOverlayLayer : public QWidget
{
    Q_OBJECT
public:
    PreviewOverlayLayer(PanelState& panel, PanelState::Flag hoverFlag, QWidget* parent = nullptr);

    bool isShown() const { return m_shown; }

protected:
    // What the overlay's controls are children of; it fills the layer and shows only while shown.
    QWidget* content() const { return m_content; }
    void setShown(bool shown);
    // Asks the preview to place the layer again at its new size.
    void refreshPlacement();
    // The width the preview gives its overlays.
    int availableWidth() const;

    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    PanelState& m_panel;

private:
    PanelState::Flag m_hoverFlag;
    QWidget* m_content = nullptr;
    bool m_shown = true;
};
