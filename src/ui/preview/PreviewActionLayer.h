#pragma once
// The preview's top-trailing actions: share and print in one column, save and copy in the other,
// and under them a warning while saving overwrites the originals (red) or exports them and moves
// them to the trash (orange). Shown while there is a preview and the pointer is over the preview,
// over this layer or over the Quick Look button, except while the drop zones' divider is dragged;
// it appears and goes at once.

#include "PreviewOverlayHooks.h"
#include "PreviewOverlayLayer.h"

class BorderWorkflowModel;
class PreviewActionButton;
class QLabel;

class PreviewActionLayer : public PreviewOverlayLayer
{
    Q_OBJECT
public:
    static constexpr int inset = 10;
    static constexpr int buttonSpacing = 6;
    static constexpr int warningSpacing = 4;
    static constexpr int warningMaximumWidth = 290;

    PreviewActionLayer(
        BorderWorkflowModel& model, PanelState& panel, PreviewOverlayHooks hooks, QWidget* parent = nullptr);

    PreviewActionButton* shareButton() const { return m_buttons[0]; }
    PreviewActionButton* printButton() const { return m_buttons[1]; }
    PreviewActionButton* saveButton() const { return m_buttons[2]; }
    PreviewActionButton* copyButton() const { return m_buttons[3]; }
    // Present while a save mode puts the originals at risk.
    QWidget* warning() const;
    QLabel* warningLabel() const { return m_warningLabel; }
    QColor warningFill() const;

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Placement
    {
        QRect buttons[4];
        QRect warning;
        QSize size;
    };
    Placement place(int width) const;
    void layoutChildren();
    void refreshVisibility();
    void refreshWarning();
    void retranslate();

    BorderWorkflowModel& m_model;
    PreviewOverlayHooks m_hooks;
    PreviewActionButton* m_buttons[4] = {nullptr, nullptr, nullptr, nullptr};
    QWidget* m_warning = nullptr;
    QLabel* m_warningLabel = nullptr;
};
