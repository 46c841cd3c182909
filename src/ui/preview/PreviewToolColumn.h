#pragma once
// The preview's top-leading tools: the round Quick Look button, with its tooltip sliding out beside
// it while the pointer is on it. Shown while there is a preview and the pointer is over the
// preview, over this column or on the button, except while the drop zones' divider is dragged.

#include "PreviewOverlayHooks.h"
#include "PreviewOverlayLayer.h"

#include <QAbstractButton>

class BorderWorkflowModel;
class QLabel;

class PreviewToolColumn : public PreviewOverlayLayer
{
    Q_OBJECT
    Q_PROPERTY(double bubbleReveal READ bubbleReveal WRITE setBubbleReveal)
public:
    static constexpr int inset = 10;
    static constexpr int rowSpacing = 8;
    static constexpr int buttonSide = 30;
    static constexpr int bubbleMaximumWidth = 250;

    PreviewToolColumn(
        BorderWorkflowModel& model, PanelState& panel, PreviewOverlayHooks hooks, QWidget* parent = nullptr);

    QAbstractButton* quickLookButton() const { return m_button; }
    // The tooltip bubble beside the button; shown while the pointer is on the button.
    QLabel* tooltipBubble() const { return m_bubble; }

    // 0 hidden, 1 fully out; between the two while it slides.
    double bubbleReveal() const { return m_bubbleReveal; }
    void setBubbleReveal(double value);

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QSize bubbleSize() const;
    void layoutChildren();
    void refreshVisibility();
    void followButtonHover();

    BorderWorkflowModel& m_model;
    PreviewOverlayHooks m_hooks;
    QAbstractButton* m_button = nullptr;
    QLabel* m_bubble = nullptr;
    double m_bubbleReveal = 0;
};
